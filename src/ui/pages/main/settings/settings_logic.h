#pragma once

#include "ui/pages/main/settings/settings_state.h"
#include "ui/router/page_logic.h"

#include <qcoro/qcorotask.h>
#include <QString>

// The settings tab's controller: the version, the unread-reply flag and the way from each entry
// into its screen.
class SettingsLogic : public PageLogic {
    Q_OBJECT
public:
    SettingsState state;

    // Reads the version name and, for a signed-in user, refreshes the unread-reply flag.
    void onReady() override;

    // Asks the service whether a problem report has an unread reply (signed in only).
    QCoro::Task<void> queryUnreadTicket();
    // Opens `route` and waits until it closes, then refreshes the unread-reply flag. With
    // `needSignIn` a signed-out user is sent to the web sign-in instead.
    QCoro::Task<void> toPage(QString route, bool needSignIn = true);
};
