#pragma once

#include "i18n/message_key.h"
#include "ui/components/async_action.h"

#include <QAbstractButton>

class BreatheWidget;
class ShakingTextWidget;

// The big round button of the home screen, one view per connection state: a stack of pictures
// clipped to a circle, with the state's label. A tap runs the action, and the button takes no
// further tap until that action has finished.
class HomeStateButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSize = 200;
    // From the bottom of the stack to the bottom of the label.
    static constexpr int kLabelBottom = 75;

    bool isBusy() const { return busy_; }

protected:
    // `labelKey` names the label's message; without an action the button only shows the state.
    HomeStateButton(MessageKey labelKey, AsyncAction action, QWidget* parent);

    // Stacks `layer` in front of the earlier ones, centred.
    void addLayer(QWidget* layer);
    void addLabel();

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<void> run();
    void placeLayers();

    const MessageKey labelKey_;
    AsyncAction action_;
    bool busy_ = false;
    QList<QWidget*> layers_;
    QWidget* label_ = nullptr;
    QWidget* focusRing_;
};

// State 0: tapping connects; the power glyph pulses.
class UnConnectButton : public HomeStateButton {
    Q_OBJECT
public:
    explicit UnConnectButton(AsyncAction onTap, QWidget* parent = nullptr);
    ShakingTextWidget* power() const { return power_; }

private:
    ShakingTextWidget* power_;
};

// States 1 and 4: the connection is being made; taps do nothing.
class ConnectingButton : public HomeStateButton {
    Q_OBJECT
public:
    explicit ConnectingButton(QWidget* parent = nullptr);
    BreatheWidget* breathe() const { return breathe_; }

private:
    BreatheWidget* breathe_;
};

// State 2: tapping stops the connection.
class ConnectedButton : public HomeStateButton {
    Q_OBJECT
public:
    explicit ConnectedButton(AsyncAction onTap, QWidget* parent = nullptr);
};
