#include "support/desktop_sandbox.h"

#include <QDir>
#include <QProcess>

DesktopSandbox::DesktopSandbox() {
    QDir().mkpath(desktopDir());
    const auto set = [this](const char* name, const QString& value) {
        variables_.push_back(std::make_unique<ScopedEnvironmentVariable>(name, value.toUtf8()));
    };
    set("HOME", home());
    set("XDG_CONFIG_HOME", dir_.filePath(".config"));
    set("XDG_DATA_HOME", dir_.filePath(".local/share"));
    set("XDG_CACHE_HOME", dir_.filePath(".cache"));
    set("GSETTINGS_BACKEND", "keyfile");
}

QString DesktopSandbox::setting(const QString& schema, const QString& key) {
    QProcess tool;
    tool.start("gsettings", {"get", schema, key});
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

bool DesktopSandbox::changeSetting(const QString& schema, const QString& key,
                                   const QString& value) {
    QProcess tool;
    tool.start("gsettings", {"set", schema, key, value});
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}
