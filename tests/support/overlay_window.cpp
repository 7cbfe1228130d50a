/*
 * Shows an OverlayHost at a fixed size for widget tests and hands out its layers, and cuts log
 * records down to their messages.
 */
#include "support/overlay_window.h"

#include "ui/components/overlay_host.h"

#include <QTest>

OverlayWindow::OverlayWindow(QWidget* content)
    : host_(std::make_unique<OverlayHost>(content ? content : new QWidget)) {
    host_->resize(375, 667);
    host_->show();
    host_->activateWindow();
    // The result is ignored, so a test goes on even if the window is not exposed in time.
    [[maybe_unused]] bool exposed = QTest::qWaitForWindowExposed(host_.get());
}

// Defined here because deleting the host needs the complete OverlayHost type.
OverlayWindow::~OverlayWindow() = default;

DialogOverlay& OverlayWindow::dialogs() {
    return *host_->dialogs();
}

ToastOverlay& OverlayWindow::toasts() {
    return *host_->toasts();
}

QWidget* OverlayWindow::content() {
    return host_->content();
}

QStringList logMessages(const QStringList& records) {
    QStringList messages;
    for (const QString& record : records) {
        const int at = record.indexOf(QLatin1String("---"));
        // "I---saved" gives "saved"; a record without the marker stays whole.
        messages << (at < 0 ? record : record.mid(at + 3));
    }
    return messages;
}
