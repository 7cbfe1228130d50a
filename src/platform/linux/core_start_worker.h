#pragma once

#include <QString>

// What the core start needs, handed to its worker by value: the worker touches nothing else.
struct CoreStartMessage {
    QString assetsDirPath;
    QString configFilePath;
    QString windowsExeFilePath;
    bool isUseProxy = false;
    // The configuration's "mixed-port" in decimal; empty when there is none.
    QString mixedPort;
    // The key the core reads the encrypted proxy passwords with.
    QString passwordKey;

    // The message for a start now: paths, the proxy setting, and the port of the configuration
    // file that was written for this start.
    static CoreStartMessage current();
    // The "mixed-port" of the configuration document at `configFilePath`, in decimal.
    static QString mixedPortOf(const QString& configFilePath);
};

// The core-start worker: in proxy mode it points the system proxy at the core's port first,
// then starts the core. The answer is whether the core process was created.
class CoreStartWorker {
public:
    static bool run(const CoreStartMessage& message);
};
