#pragma once

#include "account/account_rules.h"
#include "ui/pages/feedback/feedback_state.h"
#include "ui/router/page_logic.h"

#include <qcoro/qcorotask.h>

// The feedback form's controller: sends the text together with an upload of the diagnostic logs.
class FeedbackLogic : public PageLogic {
    Q_OBJECT
public:
    FeedbackState state;

    // Fills in the signed-in user's address.
    void onReady() override;

    // Checks the form, then sends the feedback and the log upload side by side. On success an
    // information dialog leads back; on failure a toast tells why and the form keeps its content.
    QCoro::Task<void> submit();
    // Copies the support desk's address to the clipboard.
    void copySupportEmail();
    static QString supportEmail();
    // The form's checks in order: a text, then an address that is well-formed.
    static AccountRules::Checks checks(const QString& content, const QString& email);
};
