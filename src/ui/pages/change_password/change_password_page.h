#pragma once

#include <QWidget>

class ChangePasswordLogic;
class InputWidget;
class LinkButton;
class MyAppbar;
class RoundedCornersButton;

// The change-password screen: the current password (with the way to a forgotten one), the new
// password, its confirmation and the confirm button.
class ChangePasswordPage : public QWidget {
    Q_OBJECT
public:
    explicit ChangePasswordPage(ChangePasswordLogic& logic, QWidget* parent = nullptr);

    MyAppbar* appBar() const { return appBar_; }
    InputWidget* oldPasswordInput() const { return oldPassword_; }
    LinkButton* forgotPasswordLink() const { return forgotPassword_; }
    InputWidget* newPasswordInput() const { return newPassword_; }
    InputWidget* confirmInput() const { return confirm_; }
    RoundedCornersButton* confirmButton() const { return confirmButton_; }

private:
    MyAppbar* appBar_;
    InputWidget* oldPassword_;
    LinkButton* forgotPassword_;
    InputWidget* newPassword_;
    InputWidget* confirm_;
    RoundedCornersButton* confirmButton_;
};
