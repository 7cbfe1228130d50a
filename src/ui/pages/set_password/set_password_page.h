/*
 * Declares a form whose widgets are built once in the constructor and handed out through plain
 * accessors.
 */
#pragma once

#include <QWidget>

class InputWidget;
class MyAppbar;
class RoundedCornersButton;
class SetPasswordLogic;

// The set-password screen: the new password, its confirmation and the confirm button.
class SetPasswordPage : public QWidget {
    Q_OBJECT
public:
    // The button's handler keeps a reference to the controller, which must therefore outlive every
    // click on the page.
    explicit SetPasswordPage(SetPasswordLogic& logic, QWidget* parent = nullptr);

    MyAppbar* appBar() const { return appBar_; }
    InputWidget* newPasswordInput() const { return newPassword_; }
    InputWidget* confirmInput() const { return confirm_; }
    RoundedCornersButton* confirmButton() const { return confirmButton_; }

private:
    MyAppbar* appBar_;
    InputWidget* newPassword_;
    InputWidget* confirm_;
    RoundedCornersButton* confirmButton_;
};
