#include "platform/linux/linux_proxy_utils.h"

#include "base/logger_manager.h"

#include <QProcess>

namespace {

constexpr auto kSchema = "org.gnome.system.proxy";
constexpr int kToolTimeoutMs = 5000;

void logFailure(const QString& reason) {
    loggerManager().writeOperationLog(QStringLiteral("设置系统代理失败---") + reason,
                                      LogLevel::error);
}

// Runs `gsettings` with `arguments`; the standard output, or nothing with the reason logged.
std::optional<QString> runTool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("gsettings"), arguments);
    if (!tool.waitForStarted(kToolTimeoutMs)) {
        logFailure(QStringLiteral("gsettings: ") + tool.errorString());
        return std::nullopt;
    }
    if (!tool.waitForFinished(kToolTimeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        logFailure(QStringLiteral("gsettings did not answer"));
        return std::nullopt;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        logFailure(QString::fromLocal8Bit(tool.readAllStandardError()).trimmed());
        return std::nullopt;
    }
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

QStringList setKey(const QString& child, const QString& key, const QString& value) {
    const QString schema =
        child.isEmpty() ? QString::fromLatin1(kSchema) : QString::fromLatin1(kSchema) + '.' + child;
    return {QStringLiteral("set"), schema, key, value};
}

// A text as a GVariant string literal.
QString quoted(const QString& text) {
    QString escaped = text;
    escaped.replace('\\', QStringLiteral("\\\\")).replace('\'', QStringLiteral("\\'"));
    return '\'' + escaped + '\'';
}

}  // namespace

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
    // The mode goes last, so that the proxy is only switched on once it is complete.
    return apply({setKey("http", "host", host), setKey("http", "port", QString::number(port)),
                  setKey("https", "host", host), setKey("https", "port", QString::number(port)),
                  setKey({}, "mode", quoted("manual"))},
                 "manual");
}

bool LinuxProxyUtils::cancelProxy() {
    return apply({setKey({}, "mode", quoted("none"))}, "none");
}

bool LinuxProxyUtils::apply(const QList<QStringList>& changes, const QString& expectedMode) {
    for (const QStringList& change : changes) {
        if (!runTool(change)) {
            return false;
        }
    }
    // A session without a lasting backend accepts the change and forgets it; read it back.
    const auto mode = runTool({QStringLiteral("get"), QString::fromLatin1(kSchema), "mode"});
    if (!mode) {
        return false;
    }
    if (*mode != quoted(expectedMode)) {
        logFailure(QStringLiteral("the settings backend did not keep the proxy mode"));
        return false;
    }
    loggerManager().writeOperationLog(QStringLiteral("设置系统代理成功"));
    return true;
}
