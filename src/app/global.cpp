#include "app/global.h"

#include "base/detached_task.h"
#include "config/app_config.h"
#include "engine/db_utils.h"
#include "platform/platform_front.h"
#include "platform/platform_native_utils.h"
#include "support/update_utils.h"

QCoro::Task<void> Global::init() {
    static bool started = false;
    if (started) {
        co_return;
    }
    started = true;
    PlatformNativeUtils::setWebSocketUrl();
    UpdateUtils::deleteUpdateBackup();
    PlatformFront& front = PlatformFront::current();
    // At most one core runs: one left over from an earlier run of the client ends now.
    auto ending = front.endLeftoverCore();
    co_await ending;
    front.listenNetwork();
    // Started, not awaited: nothing later depends on the shortcut.
    startDetached(front.createShortcut(AppConfig::instance().environment.appName),
                  QStringLiteral("desktop shortcut"));
    auto copying = DBUtils::initMMDB();
    co_await copying;
}
