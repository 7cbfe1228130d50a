#pragma once

#include <QString>

// Signs in to the reference service through the client's own API groups, as the client does
// (e-mail and encrypted password, base token exchanged for a session token of `deviceCode`),
// and makes the user record the current session. Gives the session token, empty on failure.
QString signInThroughApi(const QString& email, const QString& password, const QString& deviceCode);
