/*
 * Stacks the screens, the toasts and the dialogs as three children covering the same area.
 */
#include "ui/components/overlay_host.h"

#include "ui/components/dialog_overlay.h"
#include "ui/components/toast_overlay.h"

OverlayHost::OverlayHost(QWidget* content, QWidget* parent)
    : QWidget(parent),
      content_(content),
      toasts_(new ToastOverlay(this)),
      dialogs_(new DialogOverlay(this)) {
    content->setParent(this);
    // The overlays already exist when `content` becomes a child, which puts it on top; it has to
    // go to the bottom.
    content->lower();
    dialogs_->raise();
}

void OverlayHost::resizeEvent(QResizeEvent*) {
    content_->setGeometry(rect());
    toasts_->setGeometry(rect());
    dialogs_->setGeometry(rect());
}
