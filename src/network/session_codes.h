#pragma once

#include <QString>

// The service's codes that end the session wherever they arrive.
namespace SessionCodes {

// The token is no longer valid: the user is signed out.
bool isTokenCode(const QString& code);
// The service is not available in the user's region: signed out, and the region dialog shows.
inline constexpr QLatin1String countryBlacklist("ERR_COUNTRY_BLACKLIST");
bool endsSession(const QString& code);

}  // namespace SessionCodes
