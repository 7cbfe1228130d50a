/*
 * Builds the form and ties it to the controller. Both fields are bound to the controller's state,
 * and confirm() reads the values from there, not from the widgets. The button is the single way
 * into confirm(): the fields' submit callback presses it too.
 */
#include "ui/pages/set_password/set_password_page.h"

#include "base/detached_task.h"
#include "i18n/messages.h"
#include "ui/components/form_body.h"
#include "ui/components/input_binding.h"
#include "ui/components/input_widget.h"
#include "ui/components/my_appbar.h"
#include "ui/components/my_scaffold.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/texts.h"
#include "ui/pages/set_password/set_password_logic.h"

SetPasswordPage::SetPasswordPage(SetPasswordLogic& logic, QWidget* parent) : QWidget(parent) {
    auto* body = new FormBody;
    // The button does not exist yet; the member is looked up only when the callback runs, so it
    // must not be called before the button is made below.
    const auto submit = [this] { confirmButton_->click(); };
    newPassword_ = new InputWidget(QString());
    newPassword_->setObscure(true);
    bindInputText(newPassword_, logic.state.newPasswordController, submit);
    body->add(newPassword_);
    confirm_ = new InputWidget(QString());
    confirm_->setObscure(true);
    bindInputText(confirm_, logic.state.confirmPasswordController, submit);
    body->add(confirm_);
    confirmButton_ = new RoundedCornersButton(QString(), [&logic] {
        startDetached(logic.confirm(), QStringLiteral("password setting"));
    });
    body->add(confirmButton_, 30);

    appBar_ = MyScaffold::fill(this, body, Qt::white);

    // Comes after all the widgets it names have been assigned.
    bindTexts(this, [this] {
        appBar_->setTitle(translate("setPassword"));
        newPassword_->setLabel(translate("newPassword"));
        newPassword_->setHint(translate("passwordHint"));
        confirm_->setLabel(translate("confirmPassword"));
        confirm_->setHint(translate("passwordHint"));
        confirmButton_->setText(translate("confirm"));
        confirmButton_->setAccessibleName(confirmButton_->text());
    });
}
