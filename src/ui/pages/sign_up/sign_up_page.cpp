/*
 * Builds the form and keeps the send-code button in step with the controller. Inputs write into
 * the state's observables, and the buttons start the controller's coroutines detached. In the
 * other direction, changes of the countdown or of the enabled flag all lead to showSendButton,
 * which redraws the button from the whole state instead of from the one value that changed. A
 * language-dependent label is part of that redraw, so the text callback calls it too.
 */
#include "ui/pages/sign_up/sign_up_page.h"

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
#include "ui/components/texts.h"
#include "ui/pages/sign_up/sign_up_logic.h"
#include "ui/router/navigator.h"

SignUpPage::SignUpPage(SignUpLogic& logic, QWidget* parent) : QWidget(parent), logic_(logic) {
    auto* body = new FormBody;
    // Shared by the code and both password inputs. It reads signUp_ when Enter is pressed, so it
    // may be created before the button is.
    const auto submit = [this] { signUp_->click(); };

    email_ = new InputWidget(QString());
    email_->setShowLabel(false);
    email_->setShowClean(true);
    email_->setKeyboardType(InputWidget::KeyboardType::emailAddress);
    // Enter in the e-mail field asks for a code instead of submitting the form, since the code is
    // what the user needs next.
    bindInputText(email_, logic_.state.emailController, [this] { sendCode_->click(); });
    body->add(email_);
    // Created without an action; showSendButton installs or removes it according to the state.
    sendCode_ = new RoundedCornersButton(QString());
    sendCode_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    sendCode_->setHeight(32);
    sendCode_->setMinWidth(64);
    sendCode_->setTextSize(12);
    body->add(sendCode_, 8, Qt::AlignTrailing);

    code_ = new InputWidget(QString());
    code_->setKeyboardType(InputWidget::KeyboardType::number);
    bindInputText(code_, logic_.state.verifyCodeController, submit);
    body->add(code_);

    password_ = new InputWidget(QString());
    password_->setObscure(true);
    bindInputText(password_, logic_.state.passwordController, submit);
    body->add(password_);

    confirm_ = new InputWidget(QString());
    confirm_->setObscure(true);
    bindInputText(confirm_, logic_.state.passwordConfirmController, submit);
    body->add(confirm_);

    signUp_ = new RoundedCornersButton(
        QString(), [this] { startDetached(logic_.signUp(), QStringLiteral("sign-up")); });
    body->add(signUp_, 24);

    signIn_ = new LinkButton;
    // Returns to whatever screen lies below instead of opening a new sign-in route, so switching
    // between the two does not pile up screens.
    connect(signIn_, &QAbstractButton::clicked, this, [] {
        if (Navigator* navigator = Navigator::current()) {
            navigator->back();
        }
    });
    body->add(signIn_, 12, Qt::AlignHCenter);

    agreement_ = new AgreePrivacyWidget;
    body->setFooter(agreement_);

    appBar_ = MyScaffold::fill(this, body, Qt::white);

    bindTexts(this, [this] {
        appBar_->setTitle(translate("signUp"));
        email_->setHint(translate("yourEmailAddress"));
        code_->setLabel(translate("verifyCode"));
        code_->setHint(translate("verifyCodeHint"));
        password_->setLabel(translate("password"));
        password_->setHint(translate("passwordHint"));
        confirm_->setLabel(translate("confirmPassword"));
        confirm_->setHint(translate("passwordHint"));
        signUp_->setText(translate("signUp"));
        signUp_->setAccessibleName(signUp_->text());
        signIn_->setLinkText(translate("haveAccount"));
        // The idle label is translated as well, but during a countdown the seconds must stay, so
        // the choice is left to showSendButton.
        showSendButton();
    });
    // Three listeners because the label depends on two of these values and the action on the
    // third; dropping one would leave the button stale after that value changes.
    logic_.state.countdownSeconds.listen(this, [this](int) { showSendButton(); });
    logic_.state.isCountdown.listen(this, [this](bool) { showSendButton(); });
    logic_.state.sendButtonEnable.listen(this, [this](bool) { showSendButton(); });
}

// Derives label and action separately. While a request is on its way the button keeps its normal
// label but has no action; during the countdown it reads, for example, "59s" and has none either.
void SignUpPage::showSendButton() {
    const SignUpState& state = logic_.state;
    sendCode_->setText(state.isCountdown()
                           ? QString::number(state.countdownSeconds()) + QLatin1Char('s')
                           : translate("sendEmail"));
    sendCode_->setAccessibleName(sendCode_->text());
    // The size policy is fixed, so the layout follows the size hint, which may change with the
    // label's length.
    sendCode_->updateGeometry();
    if (state.sendButtonEnable()) {
        sendCode_->setOnPressed(
            [this] { startDetached(logic_.sendCode(), QStringLiteral("code request")); });
    } else {
        // With an empty callback a press has no request to start, whether it comes from the mouse
        // or from Enter in the e-mail field.
        sendCode_->setOnPressed({});
    }
}
