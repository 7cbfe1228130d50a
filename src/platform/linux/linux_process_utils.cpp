#include "platform/linux/linux_process_utils.h"

#include "base/logger_manager.h"
#include "base/operation_log_texts.h"
#include "config/path_constant.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// The executable that /proc/<pid>/exe points at; empty when it cannot be read (another user's
// process, a kernel thread, a process that is gone or a zombie).
std::string_view executableOf(const QByteArray& exeLink, std::array<char, 4096>& buffer) {
    const ssize_t length = readlink(exeLink.constData(), buffer.data(), buffer.size());
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) {
        return {};
    }
    std::string_view target(buffer.data(), static_cast<size_t>(length));
    if (target.ends_with(kDeletedSuffix)) {
        target.remove_suffix(kDeletedSuffix.size());
    }
    return target;
}

QByteArray processDirOf(const QByteArray& root, std::string_view pid) {
    return root + '/' + QByteArray(pid.data(), static_cast<qsizetype>(pid.size()));
}

// The path as the kernel shows a running executable: links of its folder resolved. The file
// itself may be gone (replaced while the core runs), so only its folder has to exist.
QByteArray resolvedPath(const QString& executablePath) {
    const QFileInfo file(executablePath);
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    const QString resolved = folder.isEmpty() ? QDir::cleanPath(file.absoluteFilePath())
                                              : folder + QLatin1Char('/') + file.fileName();
    return QFile::encodeName(resolved);
}

// Whether the process whose /proc folder is `processDir` belongs to this user and runs `wanted`.
bool runsExecutableOfThisUser(const QByteArray& processDir, std::string_view wanted,
                              std::array<char, 4096>& buffer) {
    if (executableOf(processDir + "/exe", buffer) != wanted) {
        return false;
    }
    struct stat info {};
    return ::stat(processDir.constData(), &info) == 0 && info.st_uid == ::getuid();
}

std::string_view viewOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

}  // namespace

ProcessLookup LinuxProcessUtils::findProcess(const QString& executablePath,
                                             const QString& procRoot) {
    ProcessLookup lookup;
    const QByteArray root = QFile::encodeName(procRoot);
    DIR* directory = opendir(root.constData());
    if (!directory) {
        lookup.failed = true;
        lookup.error = procRoot + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno));
        return lookup;
    }
    const QByteArray wanted = resolvedPath(executablePath);
    std::array<char, 4096> buffer{};
    while (const dirent* entry = readdir(directory)) {
        if (isProcessDirectory(entry->d_name) &&
            runsExecutableOfThisUser(processDirOf(root, entry->d_name), viewOf(wanted), buffer)) {
            lookup.pid = QByteArray(entry->d_name).toLongLong();
        }
    }
    closedir(directory);
    return lookup;
}

bool LinuxProcessUtils::isProcessOf(qint64 pid, const QString& executablePath,
                                    const QString& procRoot) {
    if (pid <= 0) {
        return false;
    }
    std::array<char, 4096> buffer{};
    const QByteArray wanted = resolvedPath(executablePath);
    return runsExecutableOfThisUser(processDirOf(QFile::encodeName(procRoot), std::to_string(pid)),
                                    viewOf(wanted), buffer);
}

ProcessLookup LinuxProcessUtils::getProcessId() {
    return findProcess(PathConstant::windowsExeFilePath());
}

bool LinuxProcessUtils::isCore(qint64 pid) {
    return isProcessOf(pid, PathConstant::windowsExeFilePath());
}

void LinuxProcessUtils::killProcessByProcessId(qint64 pid) {
    if (isCore(pid)) {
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
