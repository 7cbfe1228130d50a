/*
 * Prepares the client's process-wide state for a service, then builds a signed-in window on top of
 * it. The constructor stops at the first failing step and leaves ready_ false, with app_ and
 * possibly install_ null, so isReady() must be checked before app() or install() is used.
 */
#include "support/signed_in_app.h"

#include "account/user_utils.h"
#include "app/nuvro_app.h"
#include "base/local_storage.h"
#include "config/app_config.h"
#include "config/path_constant.h"
#include "global/global_state.h"
#include "i18n/language.h"
#include "platform/platform_native_utils.h"
#include "support/reference_service.h"
#include "support/service_sign_in.h"
#include "support/temp_install.h"
#include "support/update_utils.h"
#include "ui/components/rounded_corners_button.h"

#include <QTest>

QString prepareClientFor(const ReferenceService& service) {
    QString note;
    AppConfig::instance().environment = service.clientEnvironment(&note);
    PlatformNativeUtils::init();
    Language::currentLocale().set(QLocale(QLocale::English, QLocale::UnitedStates));
    GlobalState::instance().init(false);
    return note;
}

SignedInApp::SignedInApp(ReferenceService& service, const QString& email, const QString& password,
                         const QString& deviceCode)
    : service_(service) {
    if (!service_.reset()) {
        return;
    }
    // Comes before the storage is opened, because the storage path is taken from PathConstant,
    // which TempInstall points into its own folder.
    install_ = std::make_unique<TempInstall>();
    LocalStorage::initWithFile(PathConstant::windowsSpFilePath());
    UpdateUtils::saveIgnoreVersionName(QStringLiteral("1.2.0"));
    if (signInThroughApi(email, password, deviceCode).isEmpty()) {
        return;
    }
    // Set before the window is built, so that it is created with the signed-in state already in
    // place.
    GlobalState::instance().signState.set(SignState::signIn());
    GlobalState::instance().hasUnreadTicket.set(false);
    app_ = std::make_unique<NuvroApp>(QStringLiteral("en_US"));
    app_->resize(375, 667);
    app_->show();
    ready_ = QTest::qWaitForWindowExposed(app_.get());
}

// The window goes first, so it is not there to react to the sign-out, and the installation folder
// goes last. Resetting a pointer that an early return left null does nothing.
SignedInApp::~SignedInApp() {
    app_.reset();
    GlobalState::instance().signState.set(SignState::signOut());
    UserUtils::userModule().set(std::nullopt);
    service_.clearRules();
    install_.reset();
}

void pressMainButton(RoundedCornersButton* button) {
    static qint64 clock = 0;
    // All buttons share the one counter, and each reading is 2000 ms after the last (2000, 4000,
    // 6000), so two presses in a row are always more than a second apart.
    button->setClock([] { return clock += 2000; });
    QTest::mouseClick(button, Qt::LeftButton);
}
