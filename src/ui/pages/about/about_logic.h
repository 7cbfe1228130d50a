#pragma once

#include "ui/pages/about/about_state.h"
#include "ui/router/page_logic.h"

#include <qcoro/qcorotask.h>
#include <functional>

// The about screen's controller: the version, the pages of the web site, the proxy mode, the
// manual update check and the quick taps on the logo that lead to the operation log.
class AboutLogic : public PageLogic {
    Q_OBJECT
public:
    using Clock = std::function<qint64()>;  // milliseconds

    AboutState state;

    void onInit() override;
    void onReady() override;

    // The manual update check: a signed-out user is sent to the web sign-in; otherwise the
    // newest version is offered even when it was skipped, or "up to date" is shown.
    QCoro::Task<void> clickUpdate();
    // Stores the proxy mode for the next connection; switching it off removes the system proxy
    // at once. Nothing changes unless the client is unconnected.
    void clickProxy(bool value);
    void showPrivacyPolicy();
    void showTermsService();
    // One tap on the logo: taps close enough together make a series, and a series of the
    // build's tap count offers the operation log.
    void clickLogo();

    // The time source of the logo's taps.
    void setClock(Clock clock) { clock_ = std::move(clock); }

private:
    void offerLog();

    Clock clock_;
    qint64 lastTap_ = 0;
    int taps_ = 0;
};
