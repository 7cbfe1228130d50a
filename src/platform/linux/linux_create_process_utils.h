#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// Starting programs that live on their own: the core and the updater.
class LinuxCreateProcessUtils {
public:
    // Starts `program` with `arguments` and `environment` ("NAME=value" entries) in a session of
    // its own, apart from the client's terminal and signals, with every signal at its default
    // and none blocked, whatever the calling thread blocks, and the standard streams on
    // /dev/null. Its exit status is collected when it ends, so it never lingers as a zombie; it
    // outlives the client when the client ends first. Gives 0, or the error number of the
    // failed start.
    static int spawn(const QString& program, const QStringList& arguments,
                     const std::vector<QByteArray>& environment);

    // spawn with the client's own environment; on failure writes "错误码---------------" and the
    // error number to the operation log.
    static bool startInNewSession(const QString& program, const QStringList& arguments);
};
