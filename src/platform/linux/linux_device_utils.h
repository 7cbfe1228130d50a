#pragma once

#include <QString>

// The machine facts of a Linux computer, read from the files the system keeps about itself below
// `root` ("/" on a real machine; tests pass a fixture tree). Each answer is the empty text when
// the machine does not tell.
class LinuxDeviceUtils {
public:
    explicit LinuxDeviceUtils(QString root = QStringLiteral("/"));

    // The main board's maker, else the system's maker (firmware tables in /sys/class/dmi/id).
    QString getBrand() const;
    // A stable id of this computer for this application: derived from /etc/machine-id with a
    // keyed hash, so the machine id itself, which the system asks to keep private, never
    // leaves the computer. Formatted as an upper-case UUID.
    QString getSystemId() const;
    // The distribution's version, VERSION_ID of os-release (/etc, else /usr/lib).
    QString getSystemVersion() const;

    // The value of `key` in os-release text, with its quotes and escapes removed.
    static QString osReleaseValue(const QString& text, const QString& key);

private:
    QString readFact(const QString& relativePath) const;

    QString root_;
};
