/*
 * Reads facts about the machine from system files below a given root folder and shapes them into a
 * brand, an id and a version. Each getter goes through readFact, which trims the text, and treats
 * an empty result as a fact that is not there. The id is derived from the machine id with a keyed
 * hash, so it stays the same for as long as that file does.
 */
#include "platform/linux/linux_device_utils.h"

#include "base/file_utils.h"

#include <QDir>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QUuid>

namespace {

// Fixed for this application, so that other programs deriving ids from the same machine id get
// different ones.
const QByteArray kApplicationId = QByteArray::fromHex("68f7c39ce1d34c398b7739fb168ee9d7");

// Only a quote at the start counts as one, and text after its closing partner is dropped. A
// backslash makes the next character literal, except within single quotes, where it is ordinary
// text.
QString unquote(const QString& raw) {
    QString value;
    QChar quote;
    int i = 0;
    if (raw.startsWith(QLatin1Char('"')) || raw.startsWith(QLatin1Char('\''))) {
        quote = raw.front();
        i = 1;
    }
    for (; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (!quote.isNull() && c == quote) {
            break;
        }
        if (c == QLatin1Char('\\') && quote != QLatin1Char('\'') && i + 1 < raw.size()) {
            value.append(raw.at(++i));
            continue;
        }
        value.append(c);
    }
    return value;
}

}  // namespace

LinuxDeviceUtils::LinuxDeviceUtils(QString root) : root_(std::move(root)) {}

QString LinuxDeviceUtils::readFact(const QString& relativePath) const {
    return FileUtils::readFile(QDir(root_).filePath(relativePath)).trimmed();
}

QString LinuxDeviceUtils::getBrand() const {
    const QString board = readFact(QStringLiteral("sys/class/dmi/id/board_vendor"));
    return board.isEmpty() ? readFact(QStringLiteral("sys/class/dmi/id/sys_vendor")) : board;
}

QString LinuxDeviceUtils::getSystemId() const {
    static const QRegularExpression machineIdForm(QStringLiteral("^[0-9a-fA-F]{32}$"));
    const QString machineId = readFact(QStringLiteral("etc/machine-id"));
    // fromHex skips characters that are not hex digits, so without this check a malformed id would
    // still produce a plausible result.
    if (!machineIdForm.match(machineId).hasMatch()) {
        return QString();
    }
    QByteArray bytes =
        QMessageAuthenticationCode::hash(kApplicationId, QByteArray::fromHex(machineId.toLatin1()),
                                         QCryptographicHash::Sha256)
            .left(16);
    // Shaped as a random (version 4) UUID, as ids derived this way conventionally are.
    bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);
    // The top two bits become 10, so 0xFF turns into 0xBF and the fourth group of the text starts
    // with 8, 9, A or B.
    bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);
    return QUuid::fromRfc4122(bytes).toString(QUuid::WithoutBraces).toUpper();
}

QString LinuxDeviceUtils::getSystemVersion() const {
    for (const QString& file :
         {QStringLiteral("etc/os-release"), QStringLiteral("usr/lib/os-release")}) {
        const QString text = readFact(file);
        // The first file with any text decides, even when it has no VERSION_ID.
        if (!text.isEmpty()) {
            return osReleaseValue(text, QStringLiteral("VERSION_ID"));
        }
    }
    return QString();
}

QString LinuxDeviceUtils::osReleaseValue(const QString& text, const QString& key) {
    const QString prefix = key + QLatin1Char('=');
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(prefix)) {
            return unquote(trimmed.mid(prefix.size()));
        }
    }
    return QString();
}
