#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringView>

// What the operation log and the debug console may show of a request or an answer. The log is
// enciphered with a key that ships with the client and is sent to support, so session tokens,
// base tokens and passwords never reach it: their values are replaced by `redactionMask`, and
// everything else stays as given.

inline constexpr QLatin1String redactionMask("***");

// A header, query parameter, form field or JSON member that carries a secret: the session token
// ("x-token", "New-Token", "token", "newToken"), the base token and every password member.
bool isSecretName(QStringView name);

// The value of a header as it may be logged.
QString redactedHeaderValue(QStringView name, const QString& value);

// `url` with the values of its secret query parameters masked.
QString redactedUrl(const QString& url);

// A JSON text with the values of its secret members masked at any depth, in its members' order;
// a text that is not JSON (or is nested too deeply to read) is returned as it is.
QString redactedJsonText(const QString& text);
