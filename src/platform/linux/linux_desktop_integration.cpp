/*
 * Reads and writes desktop-entry files so that the desktop can launch the running executable and
 * hand it URLs. Writing goes from execProgram, which quotes the path for Exec, through entryValue,
 * which escapes it for the file, to writeEntry. packageEntryLaunchesThis goes the opposite way,
 * undoing the file's escapes with unescapedValue before execTarget undoes the quoting. Those two
 * layers must stay in that order, or a path with a backslash or dollar sign comes out wrong.
 */
#include "platform/linux/linux_desktop_integration.h"

#include "base/file_utils.h"
#include "base/logger_manager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <optional>

namespace {

constexpr auto kDefaultApplications = "[Default Applications]";

// Replaces the file whole, so that a reader never sees half of it; an existing file keeps its
// permissions unless others are given.
bool writeEntry(const QString& path, const QString& text,
                std::optional<QFileDevice::Permissions> permissions = std::nullopt) {
    // QSaveFile collects the text in a temporary file and commit renames it over the target, so a
    // failed open or write leaves the earlier file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        loggerManager().writeOperationLog(QStringLiteral("cannot write ") + path, LogLevel::error);
        return false;
    }
    if (permissions) {
        QFile::setPermissions(path, *permissions);
    }
    return true;
}

// A desktop-entry string value as the text it stands for.
QString unescapedValue(const QString& value) {
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // One character or one escape pair is taken per pass, so a doubled backslash followed by n
        // gives a backslash and the letter n, not a line break. A lone backslash at the very end
        // is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        const QChar next = value[++i];
        text += next == 's'   ? QChar(' ')
                : next == 'n' ? QChar('\n')
                : next == 't' ? QChar('\t')
                : next == 'r' ? QChar('\r')
                              : next;
    }
    return text;
}

// A text as a desktop-entry string value (no line breaks can occur here).
QString entryValue(const QString& text) {
    QString value = text;
    return value.replace('\\', QStringLiteral("\\\\"));
}

}  // namespace

QString LinuxDesktopIntegration::execProgram(const QString& program) {
    if (program.contains('\n') || program.contains('\r')) {
        return {};
    }
    QString quoted;
    for (const QChar c : program) {
        // Inside double quotes these four characters need a backslash in front. Percent signs are
        // doubled afterwards, because a single one would start a field code: /opt/5%/a$b becomes
        // "/opt/5%%/a\$b", quotes included.
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    quoted.replace('%', QStringLiteral("%%"));
    return '"' + quoted + '"';
}

QString LinuxDesktopIntegration::withDefaultHandler(const QString& mimeApps,
                                                    const QString& mimeType,
                                                    const QString& desktopFile) {
    const QString entry = mimeType + '=' + desktopFile;
    QStringList lines = mimeApps.split('\n');
    // A final line break leaves an empty last element after the split. Dropping it keeps new lines
    // from landing behind a blank one, and the joins below put the break back. Empty text ends up
    // as no lines at all.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    const qsizetype header = lines.indexOf(QString::fromLatin1(kDefaultApplications));
    if (header < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) {
            lines << QString();
        }
        lines << QString::fromLatin1(kDefaultApplications) << entry;
        return lines.join('\n') + '\n';
    }
    qsizetype end = header + 1;
    while (end < lines.size() && !lines[end].startsWith('[')) {
        // Comparing the trimmed key also finds a line with spaces around the equals sign. The
        // search stops at the next section header, so the same type listed in another section is
        // left alone.
        if (lines[end].section('=', 0, 0).trimmed() == mimeType) {
            lines[end] = entry;
            return lines.join('\n') + '\n';
        }
        ++end;
    }
    // After the section's last setting, before any blank lines that close it.
    while (end > header + 1 && lines[end - 1].trimmed().isEmpty()) {
        --end;
    }
    lines.insert(end, entry);
    return lines.join('\n') + '\n';
}

QString LinuxDesktopIntegration::execTarget(const QString& exec) {
    QString program;
    const QString text = exec.trimmed();
    if (text.startsWith('"')) {
        // Reads up to the closing quote, and a backslash makes the next character literal, so an
        // escaped quote does not end the program. Arguments after the quote, such as %u, are
        // ignored.
        for (qsizetype i = 1; i < text.size() && text[i] != '"'; ++i) {
            if (text[i] == '\\' && i + 1 < text.size()) {
                ++i;
            }
            program += text[i];
        }
    } else {
        program = text.section(' ', 0, 0);
    }
    if (program.isEmpty() || QDir::isAbsolutePath(program)) {
        return program;
    }
    return QStandardPaths::findExecutable(program);
}

bool LinuxDesktopIntegration::packageEntryLaunchesThis() {
    const QString userApplications =
        QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    const QString running = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        // An entry in the user's own folder says nothing about what the package installed, so that
        // folder is passed over.
        if (QFileInfo(folder) == QFileInfo(userApplications)) {
            continue;
        }
        const QString entry = QDir(folder).filePath(QString::fromLatin1(kPackageEntryFile));
        for (const QString& line : FileUtils::readFile(entry).split('\n')) {
            if (line.startsWith(QStringLiteral("Exec="))) {
                const QString target = execTarget(unescapedValue(line.mid(5)));
                // Both sides are canonical, so an Exec that names a symbolic link to the running
                // executable still matches. A target that does not exist has an empty canonical
                // path and cannot match.
                if (!target.isEmpty() && QFileInfo(target).canonicalFilePath() == running) {
                    return true;
                }
                // Only the first Exec line of an entry counts, since later ones can belong to its
                // additional actions. The search then moves on to the next folder.
                break;
            }
        }
    }
    return false;
}

bool LinuxDesktopIntegration::createShortcut(const QString& appName) {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString program = QCoreApplication::applicationFilePath();
    const QString exec = execProgram(program);
    // The desktop folder is not created here: if it is missing, or the program path cannot be
    // written as Exec, nothing is written.
    if (desktop.isEmpty() || !QFileInfo(desktop).isDir() || exec.isEmpty()) {
        return false;
    }
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.5\n") +
                         QStringLiteral("Name=") + entryValue(appName) + '\n' +
                         QStringLiteral("Exec=") + entryValue(exec) + '\n' +
                         QStringLiteral("Path=") + entryValue(QFileInfo(program).absolutePath()) +
                         QStringLiteral("\nTerminal=false\nCategories=Network;\n");
    // Desktops only start launchers that are executable.
    return writeEntry(QDir(desktop).filePath(appName + QStringLiteral(".desktop")), text,
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

bool LinuxDesktopIntegration::registerUrlScheme(const QString& scheme, const QString& appName) {
    const QString applications =
        QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString exec = execProgram(QCoreApplication::applicationFilePath());
    if (applications.isEmpty() || config.isEmpty() || exec.isEmpty() ||
        !QDir().mkpath(applications) || !QDir().mkpath(config)) {
        return false;
    }
    const QString mimeType = QStringLiteral("x-scheme-handler/") + scheme;
    // The %u stays outside the quoted program, where the desktop replaces it with the URL as a
    // separate argument. Percent signs in the path were doubled, so they are not taken for field
    // codes.
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\n") +
                         QStringLiteral("Name=") + entryValue(appName) + '\n' +
                         QStringLiteral("Exec=") + entryValue(exec) + QStringLiteral(" %u\n") +
                         QStringLiteral("NoDisplay=true\nTerminal=false\n") +
                         QStringLiteral("MimeType=") + mimeType + QStringLiteral(";\n");
    // The entry is written before it is made the default, so a failure here leaves mimeapps.list
    // without a reference to a missing entry.
    if (!writeEntry(QDir(applications).filePath(QString::fromLatin1(kSchemeHandlerFile)), text)) {
        return false;
    }
    const QString mimeApps = QDir(config).filePath(QStringLiteral("mimeapps.list"));
    return writeEntry(mimeApps, withDefaultHandler(FileUtils::readFile(mimeApps), mimeType,
                                                   QString::fromLatin1(kSchemeHandlerFile)));
}
