#pragma once

#include <QWidget>

class HomeLogic;
class HomeStateButton;
class LocationRow;
class QAbstractButton;
class QLabel;

// The home tab: the logo, the chosen location that leads to the location list, the big button
// that shows and changes the connection state, the state line and, while a browser sign-in is
// open, the link to the e-mail sign-in.
class HomeWidget : public QWidget {
    Q_OBJECT
public:
    // Extra room above the logo on this platform.
    static constexpr int kLogoTopMargin = 15;

    explicit HomeWidget(QWidget* parent = nullptr);
    ~HomeWidget() override;

    HomeLogic& logic() const { return *logic_; }
    HomeStateButton* stateButton() const { return button_; }
    LocationRow* locationRow() const { return location_; }
    QLabel* stateLine() const { return stateLine_; }
    QAbstractButton* signBlockedLink() const { return signBlocked_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showConnectState();
    void showSignBlocked();
    QCoro::Task<void> _clickLocation();

    HomeLogic* logic_;
    bool ready_ = false;
    LocationRow* location_;
    QWidget* buttonSlot_;
    HomeStateButton* button_ = nullptr;
    QLabel* stateLine_;
    QAbstractButton* signBlocked_;
};
