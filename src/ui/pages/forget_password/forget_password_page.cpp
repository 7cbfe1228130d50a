/*
 * Shows all three steps of the password reset on one page. The inputs of every step are created
 * once, and showStep() shows those of the current step and hides the rest. Typing goes into the
 * logic's state; the logic answers by changing the step, the button's text, its enabled flag or
 * the error, and the listeners set up in the constructor bring these to the widgets. The button
 * never decides what a press means: it calls clickButton(), which goes by the step.
 */
#include "ui/pages/forget_password/forget_password_page.h"

#include "base/detached_task.h"
#include "i18n/messages.h"
#include "ui/components/accessibility.h"
#include "ui/components/app_colors.h"
#include "ui/components/form_body.h"
#include "ui/components/input_binding.h"
#include "ui/components/input_widget.h"
#include "ui/components/link_button.h"
#include "ui/components/my_appbar.h"
#include "ui/components/my_scaffold.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/style.h"
#include "ui/components/svg_widget.h"
#include "ui/components/texts.h"
#include "ui/pages/forget_password/forget_password_logic.h"

#include <QLabel>

using State = ForgetPasswordState;

ForgetPasswordPage::ForgetPasswordPage(ForgetPasswordLogic& logic, QWidget* parent)
    : QWidget(parent), logic_(logic) {
    ForgetPasswordState& state = logic_.state;
    auto* body = new FormBody;
    body->add(SvgWidget::forgetPasswordBg(), 0, Qt::AlignHCenter);

    tip_ = new QLabel;
    tip_->setWordWrap(true);
    Style::s14w400().applyTo(tip_);
    body->add(tip_, 20);

    // Shared by the four inputs. button_ is read when the callback runs, so it may be created
    // after them.
    const auto submit = [this] { button_->click(); };
    email_ = new InputWidget(QString());
    email_->setShowClean(true);
    email_->setKeyboardType(InputWidget::KeyboardType::emailAddress);
    bindInputText(email_, state.emailController, submit);
    body->add(email_);

    code_ = new InputWidget(QString());
    code_->setKeyboardType(InputWidget::KeyboardType::number);
    bindInputText(code_, state.codeController, submit);
    body->add(code_);

    newPassword_ = new InputWidget(QString());
    // Each password input has its own flag, both true at the start, so changing one leaves the
    // other input alone.
    bindObscure(newPassword_, state.newPwdIsPwd);
    bindInputText(newPassword_, state.newPwdController, submit);
    body->add(newPassword_);

    confirm_ = new InputWidget(QString());
    bindObscure(confirm_, state.confirmPwdIsPwd);
    bindInputText(confirm_, state.confirmPwdController, submit);
    body->add(confirm_);

    error_ = new QLabel;
    error_->setWordWrap(true);
    Style::s12w400(AppColors::danger).applyTo(error_);
    body->add(error_, 8);

    // It has neither text nor handler yet: showButton() sets both from the state.
    button_ = new RoundedCornersButton(QString());
    body->add(button_, 24);

    sendAgain_ = new LinkButton;
    // Calls sendCode() directly, not through clickButton(), which in this step would accept the
    // code instead.
    connect(sendAgain_, &QAbstractButton::clicked, this,
            [this] { startDetached(logic_.sendCode(), QStringLiteral("code request")); });
    body->add(sendAgain_, 12, Qt::AlignHCenter);

    appBar_ = MyScaffold::fill(this, body, Qt::white);

    // The tip, the error and the button's text are left out here, as they come from the state.
    bindTexts(this, [this] {
        appBar_->setTitle(translate("forgotPassword"));
        email_->setLabel(translate("email"));
        code_->setLabel(translate("verifyCode"));
        code_->setHint(translate("verifyCodeHint"));
        newPassword_->setLabel(translate("newPassword"));
        newPassword_->setHint(translate("passwordHint"));
        confirm_->setLabel(translate("confirmPassword"));
        confirm_->setHint(translate("passwordHint"));
        sendAgain_->setLinkText(translate("sendAgain2"));
    });
    // These two calls show the state as it is now; the listeners below handle later changes. The
    // tips must have been filled by onInit() before this point, or the first tip is blank.
    showStep();
    showButton();
    state.curState.listen(this, [this](const QString&) { showStep(); });
    // The line changes as the person types: a screen reader hears the new reason at once.
    state.errorMsg.listen(this, [this](const QString& message) {
        error_->setText(message);
        Accessibility::notify(error_, QAccessible::NameChanged);
    });
    state.btnStr.listen(this, [this](const QString&) { showButton(); });
    state.confirmBtnEnable.listen(this, [this](bool) { showButton(); });
}

void ForgetPasswordPage::showStep() {
    const QString step = logic_.state.curState();
    const bool emailStep = step == QLatin1String(State::inputEmail);
    const bool codeStep = step == QLatin1String(State::inputCode);
    const bool passwordStep = step == QLatin1String(State::inputPassword);
    tip_->setText(logic_.state.tips.value(step));
    email_->setVisible(emailStep);
    code_->setVisible(codeStep);
    sendAgain_->setVisible(codeStep);
    newPassword_->setVisible(passwordStep);
    confirm_->setVisible(passwordStep);
    error_->setVisible(passwordStep);
    // The logic writes this message only while checking the password step, so on first entering
    // that step the line is empty until something is typed.
    error_->setText(logic_.state.errorMsg());
    // The step's first input takes the typing.
    InputWidget* first = emailStep ? email_ : codeStep ? code_ : newPassword_;
    // The first call comes from the constructor, when the page is not yet on screen, so the focus
    // is moved only on later step changes.
    if (isVisible()) {
        first->controller()->setFocus();
    }
}

// Draws the button afresh from the state, so it may be called after a change of the text or of the
// flag, in either order.
void ForgetPasswordPage::showButton() {
    const ForgetPasswordState& state = logic_.state;
    button_->setText(state.btnStr());
    button_->setAccessibleName(state.btnStr());
    if (state.confirmBtnEnable()) {
        // The step is not captured: clickButton() reads it at the moment of the press.
        button_->setOnPressed(
            [this] { startDetached(logic_.clickButton(), QStringLiteral("password reset step")); });
    } else {
        // With an empty handler, a click passed on from an input starts no step either.
        button_->setOnPressed({});
    }
}
