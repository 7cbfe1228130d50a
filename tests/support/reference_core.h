#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <functional>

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

// A core started with `userProfile` as "USERPROFILE" and the rest of the environment the client
// gives it, plus `extra`; `childSetup` runs in the child before the core is executed (to take a
// capability from it, say). Killed when it is still running at the end.
class CoreRun {
public:
    explicit CoreRun(const QString& userProfile, const QProcessEnvironment& extra = {},
                     const std::function<void()>& childSetup = {});
    ~CoreRun();
    CoreRun(const CoreRun&) = delete;
    CoreRun& operator=(const CoreRun&) = delete;

    QProcess& process() { return process_; }
    void signal(int number);
    // The exit code of a normal exit, -1 for a crash, -2 while still running after `timeoutMs`.
    int waitForExit(int timeoutMs = 10000);

private:
    QProcess process_;
};
