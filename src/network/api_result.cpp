/*
 * Fills a failure from a response and shows it; a missing message becomes an empty text.
 */
#include "network/api_result.h"

#include "global/view_hooks.h"
#include "network/session_codes.h"

ApiFailure ApiFailure::of(const NetResponse& response) {
    return ApiFailure{response.code, response.msg.value_or(QString()), response.data};
}

// A transfer failure carries no code and therefore never counts as a session end.
bool ApiFailure::endedSession() const {
    return code && SessionCodes::endsSession(*code);
}

void toastFailureMessage(const ApiFailure& failure) {
    ViewHooks::instance().toast(failure.message);
}
