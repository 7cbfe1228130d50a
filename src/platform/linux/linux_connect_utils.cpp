#include "platform/linux/linux_connect_utils.h"

#include "base/logger_manager.h"
#include "base/operation_log_texts.h"
#include "config/path_constant.h"
#include "global/global_state.h"
#include "platform/linux/core_watch.h"
#include "platform/linux/linux_create_process_utils.h"
#include "platform/linux/linux_process_utils.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <vector>

extern char** environ;

namespace {

constexpr std::chrono::milliseconds kKillTeardown{1000};

void log(const QString& message, LogLevel level = LogLevel::info) {
    loggerManager().writeOperationLog(message, level);
}

QString yesNo(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The client's environment with the core's three variables put in place of any earlier ones.
std::vector<QByteArray> coreEnvironment(const QString& profileDirPath, const QString& passwordKey) {
    const std::vector<std::pair<QByteArray, QByteArray>> own = {
        {"USERPROFILE", profileDirPath.toLocal8Bit()},
        {"BRIMSEL_ENCRYPT_PWD", "TRUE"},
        {"BRIMSEL_ENCRYPT_PWD_KEY", passwordKey.toUtf8()},
    };
    std::vector<QByteArray> entries;
    for (char** variable = environ; variable && *variable; ++variable) {
        const QByteArray entry(*variable);
        const QByteArray name = entry.left(entry.indexOf('='));
        const bool replaced = std::any_of(own.begin(), own.end(),
                                          [&name](const auto& pair) { return pair.first == name; });
        if (!replaced) {
            entries.push_back(entry);
        }
    }
    for (const auto& [name, value] : own) {
        entries.push_back(name + '=' + value);
    }
    return entries;
}

// A handle on exactly this process, immune to the id being reused; -1 when the kernel has none.
int openProcessHandle(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    Q_UNUSED(pid);
    return -1;
#endif
}

bool sendSignal(int handle, pid_t pid, int number) {
#ifdef SYS_pidfd_send_signal
    if (handle >= 0) {
        return syscall(SYS_pidfd_send_signal, handle, number, nullptr, 0) == 0;
    }
#endif
    Q_UNUSED(handle);
    return ::kill(pid, number) == 0;
}

// Waits until the process has ended or `timeout` passed; true when it ended.
bool waitForEnd(int handle, pid_t pid, std::chrono::milliseconds timeout) {
    QDeadlineTimer deadline(timeout);
    if (handle >= 0) {
        // The handle turns readable when the process ends. A signal for this thread (a child
        // of the client ending) cuts the wait short; it goes on for the time left.
        pollfd readable{handle, POLLIN, 0};
        int ready = 0;
        do {
            ready = poll(&readable, 1, static_cast<int>(deadline.remainingTime()));
        } while (ready < 0 && errno == EINTR && !deadline.hasExpired());
        return ready > 0;
    }
    while (LinuxProcessUtils::isCore(pid)) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

}  // namespace

bool LinuxConnectUtils::connect(const QString& profileDirPath, const QString& exePath,
                                const QString& passwordKey) {
    log(QStringLiteral("cmd----\"") + exePath + QLatin1Char('"'));
    const int error =
        LinuxCreateProcessUtils::spawn(exePath, {}, coreEnvironment(profileDirPath, passwordKey));
    if (error != 0) {
        log(QStringLiteral("bool connect:错误码---------------") + QString::number(error),
            LogLevel::error);
        return false;
    }
    return true;
}

void LinuxConnectUtils::stopCore(const std::function<ProcessLookup()>& lookupCore) {
    const ProcessLookup lookup = lookupCore();
    log(QStringLiteral("开始发送ctrlC"));
    if (lookup.failed) {
        log(QString::fromUtf8(OperationLogTexts::findCoreFailed) + lookup.error, LogLevel::error);
        return;
    }
    if (lookup.pid == -1) {
        log(QStringLiteral("SIGINT---false "));
        return;
    }
    const auto pid = static_cast<pid_t>(lookup.pid);
    const int handle = openProcessHandle(pid);
    // The handle is only trusted once the id is seen to still be the core's.
    const bool isCore = LinuxProcessUtils::isCore(pid);
    const bool interrupted = isCore && sendSignal(handle, pid, SIGINT);
    log(QStringLiteral("SIGINT---") + yesNo(interrupted) + QLatin1Char(' '));
    if (isCore && !waitForEnd(handle, pid, kStopGrace)) {
        log(QStringLiteral("SIGKILL---") + yesNo(sendSignal(handle, pid, SIGKILL)) +
            QLatin1Char(' '));
        // A killed process is gone only once the kernel has torn it down, which takes a while on
        // a busy machine; the stop is over when the core no longer runs.
        waitForEnd(handle, pid, kKillTeardown);
    }
    if (handle >= 0) {
        ::close(handle);
    }
}

QPointer<CoreWatch>& LinuxConnectUtils::currentWatch() {
    static QPointer<CoreWatch> watch;
    return watch;
}

void LinuxConnectUtils::endWatch() {
    // Ends its thread and drops the reports it has not delivered yet.
    delete currentWatch();
}

void LinuxConnectUtils::monitorDerirezeExe(std::function<void()> onCoreGone) {
    endWatch();
    // Owned by the application, so that a watch still running at exit is ended with it.
    auto* watch = new CoreWatch(&LinuxProcessUtils::getProcessId, CoreWatch::kInterval,
                                QCoreApplication::instance());
    currentWatch() = watch;
    QObject::connect(watch, &CoreWatch::reported, watch, [onCoreGone](bool alive) {
        log(QStringLiteral("加速进程状态------") + yesNo(alive));
        if (!alive && !GlobalState::instance().isUnConnected()) {
            onCoreGone();
        }
    });
    QObject::connect(watch, &CoreWatch::lookupFailed, watch, [](const QString& error) {
        log(QString::fromUtf8(OperationLogTexts::findCoreFailed) + error, LogLevel::error);
    });
    QObject::connect(watch, &QThread::finished, watch, &QObject::deleteLater);
    watch->start();
}
