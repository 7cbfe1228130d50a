/*
 * Classifies service codes by exact, case-sensitive comparison. endsSession accepts the token
 * codes plus the country blacklist, which isTokenCode alone rejects.
 */
#include "network/session_codes.h"

#include <QStringList>

bool SessionCodes::isTokenCode(const QString& code) {
    static const QStringList tokenCodes = {
        "BLACK_TOKEN",         "ERR_TOKEN_EXPIRED", "ERR_INVALID_TOKEN",    "ERR_ABNORMAL_TOKEN",
        "ERR_TOKEN_NOT_EXIST", "PWD_HAS_MODIFIED",  "ERR_ACCOUNT_NOT_EXIST"};
    return tokenCodes.contains(code);
}

bool SessionCodes::endsSession(const QString& code) {
    return isTokenCode(code) || code == countryBlacklist;
}
