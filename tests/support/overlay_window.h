#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>

class DialogOverlay;
class OverlayHost;
class ToastOverlay;

// A window of the design size holding `content` under the toast and dialog layers, shown
// offscreen and active.
class OverlayWindow {
public:
    explicit OverlayWindow(QWidget* content = nullptr);
    ~OverlayWindow();

    OverlayHost& host() { return *host_; }
    DialogOverlay& dialogs();
    ToastOverlay& toasts();
    QWidget* content();

private:
    std::unique_ptr<OverlayHost> host_;
};

// The messages of operation-log records (the text after the level's "---").
QStringList logMessages(const QStringList& records);
