/*
 * Puts dialogs and the loading indicator on the current overlay, which is looked up anew on each
 * call, so no state is kept here. The log line is written before the lookup and so appears even
 * when there is no overlay. The info and confirm dialogs go through the same general call as other
 * content, with mask clicks turned off.
 */
#include "ui/components/dialog_utils.h"

#include "base/logger_manager.h"
#include "i18n/messages.h"
#include "ui/components/info_dialog.h"

void DialogUtils::showLoading(bool isRealShow, std::optional<QString> msg) {
    if (!isRealShow) {
        return;
    }
    loggerManager().writeOperationLog(QStringLiteral("showLoading"));
    if (DialogOverlay* overlay = DialogOverlay::current()) {
        overlay->showLoading(msg.value_or(translate("loading") + QStringLiteral("...")));
    }
}

// Nothing here suspends, so the close request has been made by the time the call returns, even if
// the caller does not await the task.
QCoro::Task<void> DialogUtils::dismissDialog(std::optional<QString> tag, bool isRealDismiss) {
    if (!isRealDismiss) {
        co_return;
    }
    loggerManager().writeOperationLog(QStringLiteral("dismissDialog----") +
                                      tag.value_or(QStringLiteral("null")));
    if (DialogOverlay* overlay = DialogOverlay::current()) {
        overlay->closeRequest();
    }
}

void DialogUtils::showDialog(QWidget* content, bool backDismiss, bool clickMaskDismiss,
                             std::function<void()> onClose) {
    loggerManager().writeOperationLog(QStringLiteral("showDialog"));
    if (DialogOverlay* overlay = DialogOverlay::current()) {
        overlay->showDialog(content, {backDismiss, clickMaskDismiss, std::move(onClose)});
    } else {
        // Ownership has passed to this call, so without an overlay the content is freed here, and
        // `onClose` does not run.
        delete content;
    }
}

void DialogUtils::showInfoDialog(const QString& content, const QString& title, QWidget* iconImage,
                                 std::function<void()> onPressed, bool backDismiss) {
    // `onPressed` goes to the dialog and not in as `onClose`, so a back dismissal does not run it.
    showDialog(new InfoDialog(title, content, iconImage, std::move(onPressed)), backDismiss, false);
}

void DialogUtils::showConfirmDialog(AsyncAction onCancel, AsyncAction onConfirm,
                                    const QString& title, const QString& content,
                                    QWidget* contentWidget, bool backDismiss,
                                    ConfirmDialog::Kind kind) {
    ConfirmDialog::Options options{title, content, contentWidget, std::nullopt, std::nullopt, kind};
    showDialog(new ConfirmDialog(std::move(onCancel), std::move(onConfirm), std::move(options)),
               backDismiss, false);
}
