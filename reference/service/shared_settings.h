#pragma once

#include "service_store.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The settings the service shares with the client's build. The fixture holds the build's values:
// "shared" has the AES key and IV texts and the URL scheme of the sign-in callback, "websocket"
// the channel's codes. A client built with other values hands its environment.json to the run,
// whose members of the same names take their place.
namespace SharedSettings {

struct CipherKeys {
    QByteArray key;
    QByteArray iv;
};
CipherKeys cipherKeys(const ServiceStore& store);
QString urlScheme(const ServiceStore& store);

// The merge patch of the fixture that the client's environment.json at `path` makes: its shared
// members that are present. A missing file, a file that is not a JSON object or a member of the
// wrong type gives none (the fixture's values stay) and says why in `note`.
std::optional<Json> fromClientEnvironment(const QString& path, QString* note);

}  // namespace SharedSettings
