#pragma once

#include <QString>
#include <QStringList>

// Starts a program as a process of its own, shown normally, that goes on running after the
// client ends (the updater). The program and every argument travel as they are, whatever blanks
// or quotes they hold. True when the process was created; the failure is logged by the platform.
class CreateProcessUtils {
public:
    static bool startDetached(const QString& program, const QStringList& arguments);
};
