/*
 * Builds the form top to bottom and ties it to the controller's state. Typed text and the
 * obscured-password flag are bound to observables in the state, so the controller reads the inputs
 * from there and never touches a widget. Both inputs submit by clicking the sign-in button, which
 * starts the controller's coroutine detached. Visible texts are set in one callback at the end,
 * after the widgets it uses exist.
 */
#include "ui/pages/sign_in/sign_in_page.h"

#include "base/detached_task.h"
#include "i18n/messages.h"
#include "ui/components/agree_privacy_widget.h"
#include "ui/components/form_body.h"
#include "ui/components/input_binding.h"
#include "ui/components/input_widget.h"
#include "ui/components/link_button.h"
#include "ui/components/my_appbar.h"
#include "ui/components/my_scaffold.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/svg_widget.h"
#include "ui/components/texts.h"
#include "ui/pages/sign_in/sign_in_logic.h"
#include "ui/router/app_pages.h"

SignInPage::SignInPage(SignInLogic& logic, QWidget* parent) : QWidget(parent), logic_(logic) {
    auto* body = new FormBody;
    auto* logo = SvgWidget::homeIconLogo(40);
    body->add(logo, 0, Qt::AlignHCenter);

    email_ = new InputWidget(QString());
    email_->setKeyboardType(InputWidget::KeyboardType::emailAddress);
    email_->setShowClean(true);
    // The lambda captures the page, not the button: signIn_ is assigned further down and is read
    // only when Enter is pressed, by which time construction is over.
    bindInputText(email_, logic_.state.email, [this] { signIn_->click(); });
    body->add(email_, 30);

    password_ = new InputWidget(QString());
    bindObscure(password_, logic_.state.isPwd);
    bindInputText(password_, logic_.state.password, [this] { signIn_->click(); });
    body->add(password_);

    forgotPassword_ = new LinkButton;
    connect(forgotPassword_, &QAbstractButton::clicked, this,
            [] { AppPages::open(AppPages::forgetPassword); });
    body->add(forgotPassword_, 4, Qt::AlignTrailing);

    // Enter in an input presses this button, so its one-second tap rule holds for both.
    signIn_ = new RoundedCornersButton(
        QString(), [this] { startDetached(logic_.signIn(), QStringLiteral("e-mail sign-in")); });
    body->add(signIn_, 16);

    signUp_ = new LinkButton;
    connect(signUp_, &QAbstractButton::clicked, this, [] { AppPages::open(AppPages::signUp); });
    body->add(signUp_, 12, Qt::AlignHCenter);

    agreement_ = new AgreePrivacyWidget;
    body->setFooter(agreement_);

    appBar_ = MyScaffold::fill(this, body, Qt::white);

    // Register this after the assignments above, because the callback dereferences those pointers.
    // The widgets start with empty strings and get their wording here.
    bindTexts(this, [this] {
        appBar_->setTitle(translate("signIn"));
        email_->setLabel(translate("email"));
        password_->setLabel(translate("password"));
        forgotPassword_->setLinkText(translate("forgotPassword") + QLatin1Char('?'));
        signIn_->setText(translate("signIn"));
        // Copied from the button's text so that the two cannot drift apart when the wording
        // changes.
        signIn_->setAccessibleName(signIn_->text());
        signUp_->setLinkText(translate("noAccount"));
    });
}
