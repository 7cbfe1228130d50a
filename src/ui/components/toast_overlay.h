#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

// The layer above the screens that shows one short message at a time. It fades the message in
// over 500 ms, keeps it 2 s and removes it; a new message replaces the one showing at once.
// It never takes input.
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
    QLabel* toast() const { return toast_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QPointer<QLabel> toast_;
};
