#pragma once

#include <QWidget>

class AgreePrivacyWidget;
class InputWidget;
class LinkButton;
class MyAppbar;
class RoundedCornersButton;
class SignUpLogic;

// The sign-up screen: the e-mail with its send-code button, the e-mailed code, the password twice,
// the way back to the sign-in, and the agreement line.
class SignUpPage : public QWidget {
    Q_OBJECT
public:
    explicit SignUpPage(SignUpLogic& logic, QWidget* parent = nullptr);

    MyAppbar* appBar() const { return appBar_; }
    InputWidget* emailInput() const { return email_; }
    RoundedCornersButton* sendCodeButton() const { return sendCode_; }
    InputWidget* codeInput() const { return code_; }
    InputWidget* passwordInput() const { return password_; }
    InputWidget* confirmInput() const { return confirm_; }
    RoundedCornersButton* signUpButton() const { return signUp_; }
    LinkButton* signInLink() const { return signIn_; }
    AgreePrivacyWidget* agreement() const { return agreement_; }

private:
    void showSendButton();

    SignUpLogic& logic_;
    MyAppbar* appBar_;
    InputWidget* email_;
    RoundedCornersButton* sendCode_;
    InputWidget* code_;
    InputWidget* password_;
    InputWidget* confirm_;
    RoundedCornersButton* signUp_;
    LinkButton* signIn_;
    AgreePrivacyWidget* agreement_;
};
