/*
 * Builds the account screen: a column of entries in cards with a sign-out button under them,
 * placed in a scaffold that also yields the app bar. The devices, change-password and deletion
 * entries only open another route, while setting a password and signing out run as detached
 * coroutines of the controller. The password flag in the controller's state decides which password
 * entry is visible, at construction and after each change.
 */
#include "ui/pages/account/account_page.h"

#include "base/detached_task.h"
#include "i18n/messages.h"
#include "ui/components/base_container.h"
#include "ui/components/card_list.h"
#include "ui/components/my_appbar.h"
#include "ui/components/my_scaffold.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/texts.h"
#include "ui/pages/account/account_entry_row.h"
#include "ui/pages/account/account_logic.h"
#include "ui/router/app_pages.h"

#include <QVBoxLayout>

AccountPage::AccountPage(AccountLogic& logic, QWidget* parent) : QWidget(parent), logic_(logic) {
    devices_ = new AccountEntryRow;
    connect(devices_, &QAbstractButton::clicked, this, [] { AppPages::open(AppPages::devices); });

    // Only one of the two password entries shows, so they share one place in the card.
    auto* passwordEntries = new QWidget;
    auto* passwordColumn = new QVBoxLayout(passwordEntries);
    passwordColumn->setContentsMargins(0, 0, 0, 0);
    passwordColumn->setSpacing(0);
    changePassword_ = new AccountEntryRow;
    connect(changePassword_, &QAbstractButton::clicked, this,
            [] { AppPages::open(AppPages::changePassword); });
    passwordColumn->addWidget(changePassword_);
    setPassword_ = new AccountEntryRow;
    // A click handler cannot await, so the coroutine goes to startDetached. The page holds the
    // controller by reference, so the controller has to outlive it.
    connect(setPassword_, &QAbstractButton::clicked, this, [this] {
        startDetached(logic_.openSetPassword(), QStringLiteral("set-password screen"));
    });
    passwordColumn->addWidget(setPassword_);
    deleteAccount_ = new AccountEntryRow;
    connect(deleteAccount_, &QAbstractButton::clicked, this,
            [] { AppPages::open(AppPages::deleteAccount); });

    logout_ = new RoundedCornersButton(
        QString(), [this] { startDetached(logic_.logout(), QStringLiteral("sign-out")); });
    auto* logoutBox = new BaseContainer(logout_);
    logoutBox->setColor(Qt::transparent);
    logoutBox->setPaddings(QMargins());

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(cardList({devices_}));
    column->addWidget(cardList({passwordEntries, deleteAccount_}));
    column->addWidget(logoutBox);
    column->addStretch(1);

    appBar_ = MyScaffold::fill(this, body);

    // The rows and the button are created without text and get it only in this closure. It also
    // uses appBar_, so it must be bound after MyScaffold::fill has returned.
    bindTexts(this, [this] {
        appBar_->setTitle(translate("myAccount"));
        devices_->setTitle(translate("devices"));
        changePassword_->setTitle(translate("changePassword"));
        setPassword_->setTitle(translate("setPassword"));
        deleteAccount_->setTitle(translate("deleteAccount"));
        logout_->setText(translate("logout"));
        logout_->setAccessibleName(logout_->text());
    });
    showPasswordEntry();
    logic_.state.hasPassword.listen(this, [this](const auto&) { showPasswordEntry(); });
}

void AccountPage::showPasswordEntry() {
    // An unset flag counts as no password: nullopt and false both show the set-password entry,
    // true shows the change entry.
    const bool hasPassword = logic_.state.hasPassword().value_or(false);
    changePassword_->setVisible(hasPassword);
    setPassword_->setVisible(!hasPassword);
}
