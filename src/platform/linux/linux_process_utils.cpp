#include "platform/linux/linux_process_utils.h"

#include "base/logger_manager.h"
#include "base/operation_log_texts.h"
#include "config/path_constant.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <QByteArray>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

// What /proc/<pid>/exe shows for an executable that was replaced or removed while it ran.
constexpr std::string_view kDeletedSuffix = " (deleted)";

bool isProcessDirectory(const char* name) {
    if (*name == '\0') {
        return false;
    }
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') {
            return false;
        }
    }
    return true;
}

// The base name of the executable that /proc/<pid>/exe points at; empty when it cannot be read
// (another user's process, a kernel thread, a process that is gone or a zombie).
std::string_view executableBaseName(const QByteArray& exeLink, std::array<char, 4096>& buffer) {
    const ssize_t length = readlink(exeLink.constData(), buffer.data(), buffer.size());
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) {
        return {};
    }
    std::string_view target(buffer.data(), static_cast<size_t>(length));
    if (target.ends_with(kDeletedSuffix)) {
        target.remove_suffix(kDeletedSuffix.size());
    }
    const auto slash = target.rfind('/');
    return slash == std::string_view::npos ? target : target.substr(slash + 1);
}

QByteArray exeLinkOf(const QByteArray& root, std::string_view pid) {
    return root + '/' + QByteArray(pid.data(), static_cast<qsizetype>(pid.size())) + "/exe";
}

}  // namespace

ProcessLookup LinuxProcessUtils::findProcess(const QString& executableName,
                                             const QString& procRoot) {
    ProcessLookup lookup;
    const QByteArray root = procRoot.toLocal8Bit();
    DIR* directory = opendir(root.constData());
    if (!directory) {
        lookup.failed = true;
        lookup.error = procRoot + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno));
        return lookup;
    }
    const QByteArray wanted = executableName.toLocal8Bit();
    const std::string_view wantedName(wanted.constData(), static_cast<size_t>(wanted.size()));
    std::array<char, 4096> buffer{};
    while (const dirent* entry = readdir(directory)) {
        if (!isProcessDirectory(entry->d_name)) {
            continue;
        }
        if (executableBaseName(exeLinkOf(root, entry->d_name), buffer) == wantedName) {
            lookup.pid = QByteArray(entry->d_name).toLongLong();
        }
    }
    closedir(directory);
    return lookup;
}

bool LinuxProcessUtils::isProcessNamed(qint64 pid, const QString& executableName,
                                       const QString& procRoot) {
    if (pid <= 0) {
        return false;
    }
    std::array<char, 4096> buffer{};
    const QByteArray wanted = executableName.toLocal8Bit();
    return executableBaseName(exeLinkOf(procRoot.toLocal8Bit(), std::to_string(pid)), buffer) ==
           std::string_view(wanted.constData(), static_cast<size_t>(wanted.size()));
}

ProcessLookup LinuxProcessUtils::getProcessId() {
    return findProcess(PathConstant::coreExecutableName());
}

void LinuxProcessUtils::killProcessByProcessId(qint64 pid) {
    if (isProcessNamed(pid, PathConstant::coreExecutableName())) {
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
}

void LinuxProcessUtils::killProcessByName() {
    const ProcessLookup lookup = getProcessId();
    if (lookup.failed) {
        loggerManager().writeOperationLog(
            QString::fromUtf8(OperationLogTexts::findCoreFailed) + lookup.error, LogLevel::error);
        return;
    }
    killProcessByProcessId(lookup.pid);
}
