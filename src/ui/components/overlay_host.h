#pragma once

#include <QWidget>

class DialogOverlay;
class ToastOverlay;

// Holds the screens with the toast layer above them and the dialog layer above that, all three
// filling the window.
class OverlayHost : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of `content`.
    explicit OverlayHost(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    ToastOverlay* toasts() const { return toasts_; }
    DialogOverlay* dialogs() const { return dialogs_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* content_;
    ToastOverlay* toasts_;
    DialogOverlay* dialogs_;
};
