/*
 * Runs the client in a scratch home and watches it from outside, through its exit code and its log
 * file. The constructor gathers the child's variables in environment_, which start and startAgain
 * hand over, so setEnvironmentVariable counts only for starts made after it. initPaths is
 * separate: it changes the environment of the test process itself. waitForLog and logRecords read
 * the log by its path below the scratch home, with no channel to the client.
 */
#include "support/client_process.h"

#include "base/file_utils.h"
#include "config/path_constant.h"
#include "support/build_tree.h"
#include "support/private_namespace.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

// The initialisers rely on the order of declaration: dir_, then program_, then installDir_.
// canonicalFilePath follows symbolic links, so a linked program gives the folder of the real file.
// It needs an existing file, which the default copy is not yet, so the body sets installDir_ for
// that case.
ClientProcess::ClientProcess(const QString& program)
    : program_(program.isEmpty() ? dir_.filePath("nuvro") : program),
      installDir_(QFileInfo(QFileInfo(program_).canonicalFilePath()).absolutePath()),
      environment_(QProcessEnvironment::systemEnvironment()) {
    environment_.insert("QT_QPA_PLATFORM", "offscreen");
    environment_.insert("HOME", home());
    environment_.insert("XDG_CONFIG_HOME", home() + "/.config");
    environment_.insert("XDG_DATA_HOME", dir_.filePath("home/.local/share"));
    environment_.insert("XDG_RUNTIME_DIR", dir_.filePath("runtime"));
    // System proxy changes land in a key file of the scratch home, not in the user's desktop.
    environment_.insert("GSETTINGS_BACKEND", "keyfile");
    // In a client built with AddressSanitizer, a leak report at exit would change the exit code
    // that tests compare.
    environment_.insert("ASAN_OPTIONS", "detect_leaks=0");
    // No secret service: the user data key goes to the scratch home, never to this machine's
    // keyring.
    environment_.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir_.filePath("no-session-bus"));
    QDir().mkpath(dir_.filePath("home"));
    QDir().mkpath(dir_.filePath("runtime"));
    // The XDG rules ask for a runtime folder that its owner alone can enter.
    QFile::setPermissions(dir_.filePath("runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (program.isEmpty()) {
        // QFile::copy takes the permissions along, so the copy can be executed.
        QFile::copy(builtFile(QStringLiteral("nuvro")), program_);
        installDir_ = dir_.path();
    }
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setStandardOutputFile(QProcess::nullDevice());
}

ClientProcess::~ClientProcess() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        // The wait lets the client end before dir_ removes the folder it writes to.
        process_.waitForFinished(5000);
    }
}

QString ClientProcess::home() const {
    return dir_.filePath("home");
}

QString ClientProcess::configDir() const {
    return home() + "/.config/nuvro";
}

void ClientProcess::initPaths() {
    // On a second call the earlier guards go first, so the new ones meet the test's own values and
    // not the scratch ones.
    ownEnvironment_.clear();
    ownEnvironment_.push_back(std::make_unique<ScopedEnvironmentVariable>("HOME", home().toUtf8()));
    ownEnvironment_.push_back(std::make_unique<ScopedEnvironmentVariable>(
        "XDG_CONFIG_HOME", (home() + "/.config").toUtf8()));
    PathConstant::init(installDir_);
}

QString ClientProcess::operationLogPath() const {
    return configDir() + "/operation.txt";
}

void ClientProcess::writeEnvironment(const QByteArray& json) {
    FileUtils::writeFile(QString::fromUtf8(json), installDir_ + "/environment.json");
}

void ClientProcess::setEnvironmentVariable(const QString& name, const QString& value) {
    environment_.insert(name, value);
}

bool ClientProcess::start(const QStringList& arguments) {
    // The client ends any core it finds at start-up; outside a private namespace that would be
    // the cores of tests running beside this one.
    if (!insidePrivateNamespace() && privateNamespaceUnavailableReason().isEmpty()) {
        qFatal("a test that starts the client must run through runTestsInPrivateNamespace");
    }
    process_.setProcessEnvironment(environment_);
    process_.setWorkingDirectory(dir_.path());
    process_.start(program_, arguments);
    // True means that the process runs, not that it is ready; waitForLog can wait for a later
    // point.
    return process_.waitForStarted(10000);
}

int ClientProcess::startAgain(const QStringList& arguments, int timeoutMs) {
    QProcess again;
    again.setProcessEnvironment(environment_);
    again.setWorkingDirectory(dir_.path());
    again.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    again.setStandardOutputFile(QProcess::nullDevice());
    again.start(program_, arguments);
    // The time covers starting and running together. A start that fails, takes too long or ends by
    // a signal gives -1, so a real exit code stays distinct from these.
    if (!again.waitForFinished(timeoutMs)) {
        again.kill();
        again.waitForFinished(5000);
        return -1;
    }
    return again.exitStatus() == QProcess::NormalExit ? again.exitCode() : -1;
}

bool ClientProcess::waitForLog(const QString& text, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // The log is read before the state is checked, so a record written just before the client
        // ended is still found on the next round. The whole file is searched, and text from an
        // earlier start matches too.
        if (FileUtils::readFile(operationLogPath()).contains(text)) {
            return true;
        }
        if (process_.state() == QProcess::NotRunning) {
            return false;
        }
        // This is both the pause between two reads and the call in which QProcess notices that the
        // client has ended.
        process_.waitForFinished(50);
    }
    return false;
}

QStringList ClientProcess::logRecords() const {
    QStringList lines = FileUtils::readFile(operationLogPath()).split('\n');
    // The newline after the last record leaves an empty entry: "a\nb\n" splits into "a", "b" and
    // "", of which two remain.
    lines.removeAll(QString());
    return lines;
}

int ClientProcess::terminate(int timeoutMs) {
    process_.terminate();
    if (!process_.waitForFinished(timeoutMs)) {
        return -1;
    }
    // A client that dies of the signal instead of handling it counts as a crash and gives -1.
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}
