#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The real client executable, copied into a throw-away installation folder and started there
// offscreen, as a user would start a fresh copy of build/bin.
class ClientProcess {
public:
    ClientProcess();
    ~ClientProcess();

    QString installDir() const { return dir_.path(); }
    QString configDir() const;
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
    QProcess process_;
    QProcessEnvironment environment_;
};
