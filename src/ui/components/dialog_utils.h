#pragma once

#include "ui/components/async_action.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/dialog_overlay.h"

#include <qcoro/qcorotask.h>
#include <QString>
#include <functional>
#include <optional>

// The dialogs and the loading indicator of the application's overlay, reachable from anywhere on
// the UI thread. Without an overlay (no window yet) they log and show nothing.
class DialogUtils {
public:
    // Nothing at all when `isRealShow` is false. `msg` defaults to the text of "loading"
    // followed by "...".
    static void showLoading(bool isRealShow = true, std::optional<QString> msg = std::nullopt);
    // Nothing at all when `isRealDismiss` is false. Otherwise one close request; `tag` is only
    // logged. Completes once the close has been carried out.
    static QCoro::Task<void> dismissDialog(std::optional<QString> tag = std::nullopt,
                                           bool isRealDismiss = true);
    // Takes ownership of `content`. `onClose` runs once it has closed, however it closed.
    static void showDialog(QWidget* content, bool backDismiss = true, bool clickMaskDismiss = true,
                           std::function<void()> onClose = {});
    // An empty title hides the title line; the dialog takes ownership of `iconImage`;
    // `onPressed` runs after Ok has closed the dialog.
    static void showInfoDialog(const QString& content, const QString& title = {},
                               QWidget* iconImage = nullptr, std::function<void()> onPressed = {},
                               bool backDismiss = true);
    // The dialog takes ownership of `contentWidget`, shown instead of `content`. A destructive
    // question (deleting the account, removing a device) gives the focus to Cancel.
    static void showConfirmDialog(AsyncAction onCancel, AsyncAction onConfirm,
                                  const QString& title = {}, const QString& content = {},
                                  QWidget* contentWidget = nullptr, bool backDismiss = true,
                                  ConfirmDialog::Kind kind = ConfirmDialog::Kind::plain);
};
