/*
 * Passes a non-empty message to the current toast overlay; without an overlay, nothing is shown.
 */
#include "ui/components/toast_utils.h"

#include "ui/components/toast_overlay.h"

void ToastUtils::show(const QString& message) {
    if (message.isEmpty()) {
        return;
    }
    if (ToastOverlay* overlay = ToastOverlay::current()) {
        overlay->showToast(message);
    }
}
