#pragma once

#include <QWidget>

class AccountEntryRow;
class AccountLogic;
class MyAppbar;
class RoundedCornersButton;

// The account page: the devices entry, the password entry that fits the account, the account
// deletion entry and the sign-out button.
class AccountPage : public QWidget {
    Q_OBJECT
public:
    explicit AccountPage(AccountLogic& logic, QWidget* parent = nullptr);

    MyAppbar* appBar() const { return appBar_; }
    AccountEntryRow* devicesEntry() const { return devices_; }
    AccountEntryRow* changePasswordEntry() const { return changePassword_; }
    AccountEntryRow* setPasswordEntry() const { return setPassword_; }
    AccountEntryRow* deleteAccountEntry() const { return deleteAccount_; }
    RoundedCornersButton* logoutButton() const { return logout_; }

private:
    void showPasswordEntry();

    AccountLogic& logic_;
    MyAppbar* appBar_;
    AccountEntryRow* devices_;
    AccountEntryRow* changePassword_;
    AccountEntryRow* setPassword_;
    AccountEntryRow* deleteAccount_;
    RoundedCornersButton* logout_;
};
