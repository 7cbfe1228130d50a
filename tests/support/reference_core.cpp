/*
 * Runs the core as a separate process for tests and observes it through its log file. A test makes
 * a CoreProfile, writes a configuration, starts a CoreRun on the profile's path, waits for log
 * text and then signals the core or waits for its exit. The profile should outlive the run, since
 * its folder is deleted with it.
 */
#include "support/reference_core.h"

#include "base/file_utils.h"
#include "support/build_tree.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTcpServer>
#include <QThread>
#include <csignal>

QString referenceCorePath() {
    return builtFile(QStringLiteral("data/app/assets/.config/nuvro/nuvro-core-linux-amd64"));
}

quint16 freeLoopbackPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // The probe gives the port up when it is destroyed on return, so the core can bind it.
    return probe.serverPort();
}

QByteArray proxyModeConfig(quint16 mixedPort) {
    return QByteArray("{\"external-controller\":null,\"log-level\":\"info\",\"mixed-port\":") +
           QByteArray::number(mixedPort) +
           ",\"socks-port\":0,\"client-version\":\"test\",\"mode\":\"rule\",\"proxies\":[],"
           "\"dns\":{},\"rules\":[\"MATCH,smart\"],\"tun\":{\"auto-detect-interface\":false,"
           "\"auto-route\":true,\"dns-hijack\":true,\"enable\":false},\"interface-name\":\"\"}";
}

QByteArray tunModeConfig(quint16 mixedPort) {
    QByteArray config = proxyModeConfig(mixedPort);
    // Works because "enable":false occurs once in the text, under tun; a second occurrence would
    // be switched on as well.
    config.replace("\"enable\":false", "\"enable\":true");
    return config;
}

CoreProfile::CoreProfile() {
    QDir().mkpath(configDir());
}

QString CoreProfile::configDir() const {
    return dir_.filePath(".config/nuvro");
}

QString CoreProfile::logPath() const {
    return configDir() + "/logs/nuvro.log";
}

void CoreProfile::writeConfig(const QByteArray& text) const {
    FileUtils::writeFile(QString::fromUtf8(text), configDir() + "/config.yaml");
}

QString CoreProfile::logText() const {
    return FileUtils::readFile(logPath());
}

// Reads the whole log every 20 ms, so text written before the call counts too. The sleep blocks
// the thread, and no events are handled meanwhile.
bool CoreProfile::waitForLog(const QString& text, int timeoutMs) const {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (logText().contains(text)) {
            return true;
        }
        QThread::msleep(20);
    }
    return false;
}

CoreRun::CoreRun(const QString& userProfile, const QProcessEnvironment& extra,
                 const std::function<void()>& childSetup) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("USERPROFILE", userProfile);
    environment.insert("BRIMSEL_ENCRYPT_PWD", "TRUE");
    environment.insert("BRIMSEL_ENCRYPT_PWD_KEY", "0123456789abcdef");
    // Inserted last, so `extra` overrides the values above and the inherited ones.
    environment.insert(extra);
    process_.setProcessEnvironment(environment);
    // The core echoes its log on standard error; the log file is what the tests read.
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(QProcess::nullDevice());
    if (childSetup) {
        // Runs between fork and exec, so it has to keep to calls that are allowed there, such as
        // plain system calls.
        process_.setChildProcessModifier(childSetup);
    }
    process_.start(referenceCorePath());
}

CoreRun::~CoreRun() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
}

// Meant for a running core: processId() is 0 otherwise, and kill with 0 addresses the caller's own
// process group.
void CoreRun::signal(int number) {
    ::kill(static_cast<pid_t>(process_.processId()), number);
}

int CoreRun::waitForExit(int timeoutMs) {
    if (!process_.waitForFinished(timeoutMs)) {
        return -2;
    }
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}
