/*
 * Supplies the version name and guards the way from the settings entries to their screens. Both
 * onReady and a return from an opened screen end in queryUnreadTicket, which does nothing for a
 * signed-out user.
 */
#include "ui/pages/main/settings/settings_logic.h"

#include "account/login_utils.h"
#include "base/detached_task.h"
#include "config/package_info.h"
#include "global/global_state.h"
#include "support/unread_ticket_flag.h"
#include "ui/router/navigator.h"

#include <QPointer>

void SettingsLogic::onReady() {
    state.currentVersion.set(PackageInfo::versionName());
    startDetached(queryUnreadTicket(), QStringLiteral("unread-report query"));
}

QCoro::Task<void> SettingsLogic::queryUnreadTicket() {
    if (!GlobalState::instance().isSignIn()) {
        co_return;
    }
    auto refreshing = UnreadTicketFlag::refresh();
    co_await refreshing;
}

QCoro::Task<void> SettingsLogic::toPage(QString route, bool needSignIn) {
    if (needSignIn && !GlobalState::instance().isSignIn()) {
        auto signIn = LoginUtils::toLoginH5();
        co_await signIn;
        // The requested route is not opened after the sign-in; the user has to choose the entry
        // again.
        co_return;
    }
    Navigator* navigator = Navigator::current();
    if (!navigator) {
        co_return;
    }
    // The controller may be destroyed while the opened screen is up, so it is checked before the
    // refresh.
    QPointer<SettingsLogic> self(this);
    auto opened = navigator->toNamed(route);
    co_await opened;
    if (self) {
        auto refreshing = self->queryUnreadTicket();
        co_await refreshing;
    }
}
