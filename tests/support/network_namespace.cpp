/*
 * Runs a program under `unshare -rn` and gives back its exit code and output. The TUN device and a
 * trial namespace are checked first; if either fails, the result carries a reason and permitted
 * stays false, so the caller can skip.
 */
#include "support/network_namespace.h"

#include <QFile>
#include <QProcess>

namespace {

NamespaceRun notPermitted(const QString& reason) {
    NamespaceRun run;
    run.reason = reason;
    return run;
}

}  // namespace

NamespaceRun runInNetworkNamespace(const QString& program, const QStringList& arguments,
                                   int timeoutMs) {
    if (!QFile::exists(QStringLiteral("/dev/net/tun"))) {
        return notPermitted(QStringLiteral("/dev/net/tun is missing"));
    }
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {"-rn", "ip", "link", "set", "lo", "up"});
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0) {
        const QString why = QString::fromLocal8Bit(probe.readAllStandardError()).trimmed();
        // Standard error is empty when unshare could not be started, for example, so the process
        // error stands in.
        return notPermitted(QStringLiteral("`unshare -rn ip link set lo up` failed") +
                            (why.isEmpty() ? probe.errorString() : ": " + why));
    }

    // The program and its arguments travel as positional parameters, never as shell text.
    QProcess inside;
    inside.setProcessChannelMode(QProcess::MergedChannels);
    // sh takes the program as $0 and the rest as $@; exec replaces the shell, so the exit code is
    // the program's own.
    inside.start(
        QStringLiteral("unshare"),
        QStringList{"-rn", "sh", "-c", "ip link set lo up && exec \"$0\" \"$@\"", program} +
            arguments);
    NamespaceRun run;
    run.permitted = true;
    // After a timeout or a crash exitCode keeps its -1, and the output so far is still collected
    // below.
    if (!inside.waitForFinished(timeoutMs)) {
        inside.kill();
        inside.waitForFinished();
        run.output = "timed out inside the network namespace\n";
    } else if (inside.exitStatus() == QProcess::NormalExit) {
        run.exitCode = inside.exitCode();
    }
    run.output += inside.readAll();
    return run;
}
