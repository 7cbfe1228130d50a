#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

// One short message: white text on a translucent black box with round ends. Screen readers hear
// it as a notification, read out when it appears; it never takes the focus.
class ToastMessage : public QLabel {
    Q_OBJECT
public:
    ToastMessage(const QString& message, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The layer above the screens that shows one short message at a time. It fades the message in
// over 500 ms, keeps it 2 s and removes it; a new message replaces the one showing at once.
// It never takes input, and it is hidden while no message shows.
class ToastOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeInMs = 500;
    static constexpr int kStayMs = 2000;

    explicit ToastOverlay(QWidget* parent = nullptr);

    // The application's toast layer (the most recently built one), or null.
    static ToastOverlay* current();

    void showToast(const QString& message);
    // The message showing now, or null.
    ToastMessage* toast() const { return toast_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QPointer<ToastMessage> toast_;
};
