/*
 * Fills the function slots of the view held by UpdateUtils with lambdas that build the dialogs and
 * pass them to DialogUtils.
 */
#include "ui/components/update/update_dialogs.h"

#include "support/update_utils.h"
#include "ui/components/dialog_utils.h"
#include "ui/components/info_dialog.h"
#include "ui/components/update/update_download_dialog_component.h"

void installUpdateDialogs() {
    // Taken by reference: the assignments must land in the shared view, not in a copy.
    UpdateView& view = UpdateUtils::view();
    view.showInfo = [](const QString& title, const QString& content, std::function<void()> onOk) {
        DialogUtils::showDialog(new InfoDialog(title, content, nullptr, std::move(onOk)), false,
                                false);
    };
    view.showConfirm = [](const QString& title, const QString& content, AsyncAction onCancel,
                          AsyncAction onConfirm) {
        DialogUtils::showConfirmDialog(std::move(onCancel), std::move(onConfirm), title, content,
                                       nullptr, false);
    };
    // The task of the dismissal is handed back, so the caller can await the closing.
    view.closeRequest = [] { return DialogUtils::dismissDialog(); };
    view.showDownload = [](const CheckVersionResponseData& record, bool forced) {
        DialogUtils::showDialog(new UpdateDownloadDialogComponent(record, forced), false, false);
    };
}
