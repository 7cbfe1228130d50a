/*
 * Lays out the change-password form and ties its three obscured inputs to the controller's state.
 * The confirm button, or the submit action handed to each input, starts the controller's confirm
 * coroutine, which reads the values from that state and not from the widgets. The link for a
 * forgotten password opens its own route.
 */
#include "ui/pages/change_password/change_password_page.h"

#include "base/detached_task.h"
#include "i18n/messages.h"
#include "ui/components/form_body.h"
#include "ui/components/input_binding.h"
#include "ui/components/input_widget.h"
#include "ui/components/link_button.h"
#include "ui/components/my_appbar.h"
#include "ui/components/my_scaffold.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/texts.h"
#include "ui/pages/change_password/change_password_logic.h"
#include "ui/router/app_pages.h"

ChangePasswordPage::ChangePasswordPage(ChangePasswordLogic& logic, QWidget* parent)
    : QWidget(parent) {
    auto* body = new FormBody;
    // Submitting from an input clicks the button, so both ways go through one handler. The closure
    // reads confirmButton_ when it runs, not here, which is why it can be made before the button
    // exists.
    const auto submit = [this] { confirmButton_->click(); };
    oldPassword_ = new InputWidget(QString());
    oldPassword_->setObscure(true);
    bindInputText(oldPassword_, logic.state.oldPasswordController, submit);
    body->add(oldPassword_);
    forgotPassword_ = new LinkButton;
    connect(forgotPassword_, &QAbstractButton::clicked, this,
            [] { AppPages::open(AppPages::forgetPassword); });
    body->add(forgotPassword_, 4, Qt::AlignTrailing);
    newPassword_ = new InputWidget(QString());
    newPassword_->setObscure(true);
    bindInputText(newPassword_, logic.state.newPasswordController, submit);
    body->add(newPassword_, 8);
    confirm_ = new InputWidget(QString());
    confirm_->setObscure(true);
    bindInputText(confirm_, logic.state.confirmPasswordController, submit);
    body->add(confirm_);
    // The handler captures the controller by reference, so the controller must live as long as the
    // button can be clicked.
    confirmButton_ = new RoundedCornersButton(
        QString(), [&logic] { startDetached(logic.confirm(), QStringLiteral("password change")); });
    body->add(confirmButton_, 30);

    appBar_ = MyScaffold::fill(this, body, Qt::white);

    bindTexts(this, [this] {
        appBar_->setTitle(translate("changePassword"));
        oldPassword_->setLabel(translate("oldPassword"));
        forgotPassword_->setLinkText(translate("forgotPassword") + QLatin1Char('?'));
        newPassword_->setLabel(translate("newPassword"));
        confirm_->setLabel(translate("confirmPassword"));
        confirmButton_->setText(translate("confirm"));
        confirmButton_->setAccessibleName(confirmButton_->text());
    });
}
