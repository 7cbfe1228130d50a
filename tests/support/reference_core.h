#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// The reference core as the build installs it.
QString referenceCorePath();

// A loopback port that was free a moment ago.
quint16 freeLoopbackPort();

// Configuration documents shaped like the client's, for the reference core.
QByteArray proxyModeConfig(quint16 mixedPort);
QByteArray tunModeConfig(quint16 mixedPort);

// A throw-away "USERPROFILE" for running the reference core on its own: the configuration
// folder below it and the core's log.
class CoreProfile {
public:
    CoreProfile();

    QString path() const { return dir_.path(); }
    QString configDir() const;
    QString logPath() const;
    void writeConfig(const QByteArray& text) const;
    QString logText() const;
    // Waits until the core's log contains `text`.
    bool waitForLog(const QString& text, int timeoutMs = 10000) const;

private:
    QTemporaryDir dir_;
};
