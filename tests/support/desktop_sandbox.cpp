/*
 * Moves this process's home and its GSettings store into a temporary folder, then reads and writes
 * desktop settings there. The constructor creates the folder and sets the variables before it
 * prepares the settings, since the backend takes its place from them. The functions that touch
 * settings end the program unless exactly one sandbox has been made.
 */
#include "support/desktop_sandbox.h"

#include "platform/linux/desktop_settings.h"

#include <QDir>

namespace {

// The count only grows: a sandbox made after an earlier one was destroyed still raises it to 2,
// and the next access to a setting stops the program.
int& sandboxesMade() {
    static int made = 0;
    return made;
}

void requireOneSandbox() {
    if (sandboxesMade() != 1) {
        qFatal(
            "GSettings keeps the key file of the first sandbox: make one DesktopSandbox per "
            "test program that reads or changes settings");
    }
}

}  // namespace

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
    if (++sandboxesMade() == 1) {
        DesktopSettings::prepare();
    }
}

QString DesktopSandbox::setting(const QString& schema, const QString& key) {
    requireOneSandbox();
    // DesktopSettings names a setting by schema and key with a space between, as in
    // "org.gnome.system.proxy mode".
    const QString name = schema + ' ' + key;
    QString error;
    const auto values = DesktopSettings::read({name}, error);
    return values ? values->at(name) : QString();
}

bool DesktopSandbox::changeSetting(const QString& schema, const QString& key,
                                   const QString& value) {
    requireOneSandbox();
    QString error;
    return DesktopSettings::write({{schema + ' ' + key, value}}, error);
}

bool DesktopSandbox::resetProxy() {
    requireOneSandbox();
    QString error;
    // Values are GVariant texts, so strings bring their own quotes: "''" is an empty string, while
    // the port is a bare 0.
    return DesktopSettings::write({{"org.gnome.system.proxy.http host", "''"},
                                   {"org.gnome.system.proxy.http port", "0"},
                                   {"org.gnome.system.proxy.https host", "''"},
                                   {"org.gnome.system.proxy.https port", "0"},
                                   {"org.gnome.system.proxy mode", "'none'"}},
                                  error);
}
