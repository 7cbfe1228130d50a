#pragma once

#include "support/scoped_environment.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

// The real client executable started offscreen for a scratch user whose home lies in a
// throw-away folder. By default build/bin's client is copied into that folder, as a user would
// start a fresh copy of build/bin; given a `program`, that installed client is started as it is.
class ClientProcess {
public:
    explicit ClientProcess(const QString& program = QString());
    ~ClientProcess();

    // The folder of the client's executable.
    QString installDir() const { return installDir_; }
    // The scratch user's home (HOME; XDG_CONFIG_HOME is its ".config").
    QString home() const;
    // The user's configuration folder: "~/.config/nuvro" of the scratch home.
    QString configDir() const;
    // Points this test process at the client's files, as the client's own start would: HOME
    // and XDG_CONFIG_HOME become the scratch user's (until this object goes), then
    // PathConstant::init on the client's installation.
    void initPaths();
    QString operationLogPath() const;
    // Writes environment.json beside the executable.
    void writeEnvironment(const QByteArray& json);
    void setEnvironmentVariable(const QString& name, const QString& value);

    bool start(const QStringList& arguments = {});
    // Waits until a record of the operation log contains `text`.
    bool waitForLog(const QString& text, int timeoutMs = 30000);
    QStringList logRecords() const;
    // Starts the same installation once more, as a second start by the same user would, and
    // waits for that start to end; gives its exit code, or -1 when it did not end in time.
    int startAgain(const QStringList& arguments, int timeoutMs = 15000);
    // Asks the client to end (SIGTERM) and returns its exit code, or -1 when it did not end.
    int terminate(int timeoutMs = 15000);
    QProcess& process() { return process_; }

private:
    QTemporaryDir dir_;
    QString program_;
    QString installDir_;
    QProcess process_;
    QProcessEnvironment environment_;
    std::vector<std::unique_ptr<ScopedEnvironmentVariable>> ownEnvironment_;
};
