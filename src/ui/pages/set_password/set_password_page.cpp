#include "ui/pages/set_password/set_password_page.h"

#include "i18n/messages.h"
#include "ui/components/form_body.h"
#include "ui/components/input_binding.h"
#include "ui/components/input_widget.h"
#include "ui/components/my_appbar.h"
#include "ui/components/my_scaffold.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/texts.h"
#include "ui/pages/set_password/set_password_logic.h"

#include <QVBoxLayout>

SetPasswordPage::SetPasswordPage(SetPasswordLogic& logic, QWidget* parent) : QWidget(parent) {
    auto* body = new FormBody;
    const auto submit = [this] { confirmButton_->click(); };
    newPassword_ = new InputWidget(QString());
    newPassword_->setObscure(true);
    bindInputText(newPassword_, logic.state.newPasswordController, submit);
    body->add(newPassword_);
    confirm_ = new InputWidget(QString());
    confirm_->setObscure(true);
    bindInputText(confirm_, logic.state.confirmPasswordController, submit);
    body->add(confirm_);
    confirmButton_ = new RoundedCornersButton(
        QString(), [this, &logic] { QCoro::connect(logic.confirm(), this, [] {}); });
    body->add(confirmButton_, 30);

    appBar_ = new MyAppbar(QString());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MyScaffold(body, appBar_, Qt::white));

    bindTexts(this, [this] {
        appBar_->setTitle(translate(QStringLiteral("setPassword")));
        newPassword_->setLabel(translate(QStringLiteral("newPassword")));
        newPassword_->setHint(translate(QStringLiteral("passwordHint")));
        confirm_->setLabel(translate(QStringLiteral("confirmPassword")));
        confirm_->setHint(translate(QStringLiteral("passwordHint")));
        confirmButton_->setText(translate(QStringLiteral("confirm")));
        confirmButton_->setAccessibleName(confirmButton_->text());
    });
}
