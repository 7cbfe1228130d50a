#pragma once

#include <QWidget>

class ForgetPasswordLogic;
class InputWidget;
class LinkButton;
class MyAppbar;
class QLabel;
class RoundedCornersButton;

// The forgotten-password screen: the picture, the tip of the current step, that step's inputs and
// the one button; in the code step a link mails the code again.
class ForgetPasswordPage : public QWidget {
    Q_OBJECT
public:
    explicit ForgetPasswordPage(ForgetPasswordLogic& logic, QWidget* parent = nullptr);

    MyAppbar* appBar() const { return appBar_; }
    QLabel* tip() const { return tip_; }
    InputWidget* emailInput() const { return email_; }
    InputWidget* codeInput() const { return code_; }
    InputWidget* newPasswordInput() const { return newPassword_; }
    InputWidget* confirmInput() const { return confirm_; }
    QLabel* errorLine() const { return error_; }
    RoundedCornersButton* button() const { return button_; }
    LinkButton* sendAgainLink() const { return sendAgain_; }

private:
    void showStep();
    void showButton();

    ForgetPasswordLogic& logic_;
    MyAppbar* appBar_;
    QLabel* tip_;
    InputWidget* email_;
    InputWidget* code_;
    InputWidget* newPassword_;
    InputWidget* confirm_;
    QLabel* error_;
    RoundedCornersButton* button_;
    LinkButton* sendAgain_;
};
