#pragma once

#include "model/server_config_records.h"

#include <QString>
#include <optional>

// What the core start needs, handed to its worker by value: the worker touches nothing else.
struct CoreStartMessage {
    QString assetsDirPath;
    // The core's "USERPROFILE": its configuration lies below it as ".config/nuvro".
    QString coreProfileDirPath;
    QString configFilePath;
    QString windowsExeFilePath;
    bool isUseProxy = false;
    // The configuration's "mixed-port" in decimal; empty when there is none.
    QString mixedPort;
    // The key the core reads the encrypted proxy passwords with.
    QString passwordKey;

    // The message for a start now: paths, the proxy setting, and the port of the configuration
    // in use.
    static CoreStartMessage current();
    // The "mixed-port" of `config` in decimal; empty without a configuration or a port.
    static QString mixedPortOf(const std::optional<PickUpPointConfigResponseData>& config);
};

// The core-start worker: in proxy mode it points the system proxy at the core's port first (a
// proxy that cannot be set fails the start before any core runs), then starts the core, and
// takes the proxy back when the core could not be started. The answer
// is whether the core process was created.
class CoreStartWorker {
public:
    static bool run(const CoreStartMessage& message);
};
