/*
 * Reports at most one failure at a time, so a form with several mistakes shows a single toast.
 */
#include "ui/components/form_checks.h"

#include "i18n/messages.h"
#include "ui/components/toast_utils.h"

bool passesChecks(const AccountRules::Checks& checks) {
    const std::optional<MessageKey> failure = AccountRules::firstFailure(checks);
    if (failure) {
        ToastUtils::show(translate(*failure));
    }
    return !failure;
}
