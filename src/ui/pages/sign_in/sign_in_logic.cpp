/*
 * Fills the form from remembered credentials and runs the sign-in. onInit() must come before
 * onReady(), which uses the flag it loads. signIn() copies the form's values first and afterwards
 * works only on those copies.
 */
#include "ui/pages/sign_in/sign_in_logic.h"

#include "account/login_utils.h"
#include "account/remembered_credentials.h"
#include "base/encrypt_utils.h"
#include "base/local_storage.h"
#include "base/logger_manager.h"
#include "i18n/messages.h"
#include "ui/components/dialog_utils.h"
#include "ui/components/form_checks.h"
#include "ui/components/toast_utils.h"

void SignInLogic::onInit() {
    state.isNoRemember.set(LocalStorage::getBool(StorageKeys::remember));
}

void SignInLogic::onReady() {
    // A true flag leaves both fields as they are.
    if (state.isNoRemember()) {
        return;
    }
    state.email.set(LocalStorage::getString(StorageKeys::account));
    const QString storedPassword = LocalStorage::getString(StorageKeys::password);
    // With nothing stored, no attempt is made to recover a password.
    if (!storedPassword.isEmpty()) {
        state.password.set(RememberedCredentials::passwordOf(storedPassword));
    }
}

QCoro::Task<void> SignInLogic::signIn() {
    // The session's sign-in closes this screen: nothing below reads the controller.
    const QString email = state.email();
    const QString password = state.password();
    AccountRules::Checks checks = AccountRules::emailChecks(email);
    // Added last, after the e-mail checks.
    checks.push_back({password.isEmpty(), "passwordEmpty"});
    if (!passesChecks(checks)) {
        co_return;
    }
    DialogUtils::showLoading();
    try {
        SignInArgs args{.email = email, .password = EncryptUtils::aesEncrypt(password)};
        auto signingIn = LoginUtils::signIn(std::move(args));
        const bool signedIn = co_await signingIn;
        // Credentials are remembered only after a successful sign-in.
        if (signedIn) {
            RememberedCredentials::remember(email, password);
        }
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        loggerManager().writeOperationLog(QStringLiteral("signInError---") + text);
        ToastUtils::show(text);
    }
    // Placed after the try block so that success, refusal and a caught exception all close the
    // indicator; C++ also forbids co_await inside a catch handler.
    co_await DialogUtils::dismissDialog();
}
