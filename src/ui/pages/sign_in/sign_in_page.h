#pragma once

#include <QWidget>

class AgreePrivacyWidget;
class InputWidget;
class LinkButton;
class MyAppbar;
class RoundedCornersButton;
class SignInLogic;

// The e-mail sign-in screen: the logo, e-mail and password, the ways to a forgotten password and
// to a new account, and the agreement line.
class SignInPage : public QWidget {
    Q_OBJECT
public:
    explicit SignInPage(SignInLogic& logic, QWidget* parent = nullptr);

    MyAppbar* appBar() const { return appBar_; }
    InputWidget* emailInput() const { return email_; }
    InputWidget* passwordInput() const { return password_; }
    LinkButton* forgotPasswordLink() const { return forgotPassword_; }
    RoundedCornersButton* signInButton() const { return signIn_; }
    LinkButton* signUpLink() const { return signUp_; }
    AgreePrivacyWidget* agreement() const { return agreement_; }

private:
    SignInLogic& logic_;
    MyAppbar* appBar_;
    InputWidget* email_;
    InputWidget* password_;
    LinkButton* forgotPassword_;
    RoundedCornersButton* signIn_;
    LinkButton* signUp_;
    AgreePrivacyWidget* agreement_;
};
