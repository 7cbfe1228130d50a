#pragma once

#include <QUrl>

// Pages of the service's web site, opened in the user's browser.
namespace Constant {

inline constexpr auto privacyPolicyUri = "privacy-policy";
inline constexpr auto termsServiceUri = "terms-of-use";
inline constexpr auto accountCancellationPolicyUri = "nuvro-app-account-cancellation-policy";

// The address of `uri` on the web site of the build's settings.
QUrl webSitePage(const char* uri);

}  // namespace Constant
