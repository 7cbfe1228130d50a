/*
 * Switches the desktop proxy to the client's address and back with the help of a JSON file that
 * holds both the replaced settings and the client's own. useProxy reads the live settings, saves
 * both halves and only then writes; cancelProxy compares the live settings with the client's half
 * to decide whether to restore. The file is the only record that a proxy may be in place, so it
 * has to be saved before the settings change and kept while a restore is still owed. Failed reads
 * and writes are logged and reported to the caller.
 */
#include "platform/linux/linux_proxy_utils.h"

#include "base/file_utils.h"
#include "base/json_text.h"
#include "base/logger_manager.h"
#include "config/path_constant.h"
#include "platform/linux/desktop_settings.h"

#include <QFile>

namespace {

// These texts also serve as the JSON keys of the backup. Renaming one makes an existing backup
// count as unreadable, because fromJson insists on every key.
const QString kMode = QStringLiteral("org.gnome.system.proxy mode");
const QString kHttpHost = QStringLiteral("org.gnome.system.proxy.http host");
const QString kHttpPort = QStringLiteral("org.gnome.system.proxy.http port");
const QString kHttpsHost = QStringLiteral("org.gnome.system.proxy.https host");
const QString kHttpsPort = QStringLiteral("org.gnome.system.proxy.https port");
// The keys the client reads and writes; a write changes them all at once, so a proxy is only
// switched on complete.
const QStringList kKeys = {kHttpHost, kHttpPort, kHttpsHost, kHttpsPort, kMode};

void logFailure(const QString& reason) {
    loggerManager().writeOperationLog(QStringLiteral("设置系统代理失败---") + reason,
                                      LogLevel::error);
}

void log(const QString& message) {
    loggerManager().writeOperationLog(QStringLiteral("system proxy: ") + message);
}

// A text as a GVariant string literal.
QString quoted(const QString& text) {
    QString escaped = text;
    // Backslashes are doubled first; in the other order, the backslash placed before a quote would
    // be doubled too. The text a'b becomes 'a\'b'.
    escaped.replace('\\', QStringLiteral("\\\\")).replace('\'', QStringLiteral("\\'"));
    return '\'' + escaped + '\'';
}

nlohmann::ordered_json toJson(const std::map<QString, QString>& settings) {
    auto json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : settings) {
        json[key.toStdString()] = value.toStdString();
    }
    return json;
}

// The settings of one half of the backup; nothing unless every key is there as a text.
std::optional<std::map<QString, QString>> fromJson(const nlohmann::ordered_json& json) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    std::map<QString, QString> settings;
    for (const QString& key : kKeys) {
        const auto found = json.find(key.toStdString());
        if (found == json.end() || !found->is_string()) {
            return std::nullopt;
        }
        settings[key] = QString::fromStdString(found->get<std::string>());
    }
    return settings;
}

// Both halves hold GVariant texts under the same keys: `previous` is what to put back, `ours` is
// what the live settings are compared with.
struct Backup {
    std::map<QString, QString> previous;
    std::map<QString, QString> ours;
};

// Absent means there is nothing to undo; unreadable means a proxy may be in place although what it
// replaced is unknown.
enum class BackupState { absent, readable, unreadable };

std::pair<BackupState, Backup> loadBackup() {
    const QString path = LinuxProxyUtils::backupFilePath();
    if (!QFile::exists(path)) {
        return {BackupState::absent, {}};
    }
    const auto json = parseJsonText(FileUtils::readFile(path).toStdString());
    if (json.is_object()) {
        // A missing half becomes a null value, which fromJson refuses, so half a backup is treated
        // as unreadable.
        auto previous = fromJson(json.value("previous", nlohmann::ordered_json()));
        auto ours = fromJson(json.value("ours", nlohmann::ordered_json()));
        if (previous && ours) {
            return {BackupState::readable, {std::move(*previous), std::move(*ours)}};
        }
    }
    return {BackupState::unreadable, {}};
}

void dropBackup() {
    QFile::remove(LinuxProxyUtils::backupFilePath());
}

}  // namespace

QString LinuxProxyUtils::backupFilePath() {
    return PathConstant::configDirPath() + QStringLiteral("/system_proxy_backup.json");
}

bool LinuxProxyUtils::useProxy(const QString& address) {
    if (address.isEmpty()) {
        return cancelProxy();
    }
    const qsizetype colon = address.lastIndexOf(':');
    bool portValid = false;
    const int port = address.mid(colon + 1).toInt(&portValid);
    if (colon <= 0 || !portValid || port <= 0 || port > 65535) {
        logFailure(QStringLiteral("no port in the proxy address ") + address);
        return false;
    }
    const QString host = quoted(address.left(colon));
    // Hosts and mode carry quotes while ports are bare digits. The texts must equal those read
    // back later, or cancelProxy would take the client's proxy for one the user set.
    const Settings ours = {{kHttpHost, host},
                           {kHttpPort, QString::number(port)},
                           {kHttpsHost, host},
                           {kHttpsPort, QString::number(port)},
                           {kMode, quoted("manual")}};
    const auto current = readSettings();
    if (!current) {
        return false;
    }
    // With the client's proxy already in place, what it replaced is still the user's own.
    const auto [state, backup] = loadBackup();
    const bool oursInPlace = state == BackupState::readable && backup.ours == *current;
    // On a second call in a row the first call's `previous` is carried over; saving the live
    // settings instead would make a later cancel restore the client's own proxy.
    const Settings& previous = oursInPlace ? backup.previous : *current;
    // If the client dies between this and the write, cancelProxy finds live settings that differ
    // from `ours`, leaves them alone and drops the file.
    if (!saveBackup(previous, ours)) {
        return false;
    }
    if (!writeSettings(ours)) {
        // Half a proxy serves nobody: the user's settings go back, and stay saved until they do.
        if (writeSettings(previous)) {
            dropBackup();
        }
        return false;
    }
    loggerManager().writeOperationLog(QStringLiteral("设置系统代理成功"));
    return true;
}

bool LinuxProxyUtils::cancelProxy() {
    const auto [state, backup] = loadBackup();
    if (state == BackupState::absent) {
        return true;
    }
    const auto current = readSettings();
    if (!current) {
        // Kept for a later try: the user's settings are still only in the backup.
        return false;
    }
    bool written = true;
    if (state == BackupState::unreadable) {
        // What the user had is lost; a proxy of the client's own would point at a closed port.
        log(QStringLiteral("the saved settings could not be read and were dropped"));
        if (current->at(kMode) == quoted("manual") &&
            current->at(kHttpHost) == quoted("127.0.0.1")) {
            written = writeSettings({{kMode, quoted("none")}});
        }
    } else if (*current == backup.ours) {
        written = writeSettings(backup.previous);
        if (written) {
            log(QStringLiteral("the user's own settings restored"));
        }
    } else {
        // One differing key is enough to get here, such as a new port. `written` is still true, so
        // the backup goes and cannot bring back outdated settings later.
        log(QStringLiteral("changed since the client set it; left as it is"));
    }
    // After a failed write the file stays, so that another call can try the restore again.
    if (written) {
        dropBackup();
    }
    return written;
}

std::optional<LinuxProxyUtils::Settings> LinuxProxyUtils::readSettings() {
    QString error;
    auto settings = DesktopSettings::read(kKeys, error);
    if (!settings) {
        logFailure(error);
    }
    return settings;
}

bool LinuxProxyUtils::writeSettings(const Settings& settings) {
    std::vector<std::pair<QString, QString>> values;
    // Walks kKeys rather than the map, whose sorting would put the mode first; this way it follows
    // the hosts and ports it switches on. Keys missing from the map are skipped, which lets
    // cancelProxy write the mode alone.
    for (const QString& key : kKeys) {
        if (const auto value = settings.find(key); value != settings.end()) {
            values.emplace_back(key, value->second);
        }
    }
    QString error;
    if (!DesktopSettings::write(values, error)) {
        logFailure(error);
        return false;
    }
    return true;
}

bool LinuxProxyUtils::saveBackup(const Settings& previous, const Settings& ours) {
    const nlohmann::ordered_json backup = {{"previous", toJson(previous)}, {"ours", toJson(ours)}};
    if (!FileUtils::writePrivateFile(QByteArray::fromStdString(backup.dump(2)),
                                     LinuxProxyUtils::backupFilePath())) {
        logFailure(QStringLiteral("the user's own settings could not be saved"));
        return false;
    }
    return true;
}
