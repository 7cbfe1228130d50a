#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTest>
#include <vector>

// Tests that need a network of their own (a TUN adapter, routes) run inside `unshare -rn`: a new
// user and network namespace in which the test is root and the loopback is up, away from the
// host's network.
struct NamespaceRun {
    bool permitted = false;
    QString reason;  // why it is not permitted
    int exitCode = -1;
    QByteArray output;
};

NamespaceRun runInNetworkNamespace(const QString& program, const QStringList& arguments,
                                   int timeoutMs);

// The argument with which a test executable re-runs itself inside the namespace.
inline constexpr char kInsideNamespaceArgument[] = "--inside-network-namespace";

// Runs this executable's `Inside` test object inside the namespace; QSKIPs with the reason when
// the machine does not allow it.
#define NUVRO_RUN_INSIDE_NETWORK_NAMESPACE(timeoutMs)                                            \
    do {                                                                                         \
        const NamespaceRun run_ = runInNetworkNamespace(QCoreApplication::applicationFilePath(), \
                                                        {kInsideNamespaceArgument}, timeoutMs);  \
        if (!run_.permitted) {                                                                   \
            QSKIP(qPrintable("no network namespace on this machine: " + run_.reason));           \
        }                                                                                        \
        QVERIFY2(run_.exitCode == 0, run_.output.constData());                                   \
    } while (false)

// main() of a test executable with an outer test object and one that runs inside the namespace.
template <typename Outside, typename Inside>
int runTestsWithNamespace(int argc, char* argv[]) {
    std::vector<char*> arguments(argv, argv + argc);
    bool inside = false;
    std::erase_if(arguments, [&inside](const char* argument) {
        const bool match = QByteArray(argument) == kInsideNamespaceArgument;
        inside = inside || match;
        return match;
    });
    int count = static_cast<int>(arguments.size());
    QCoreApplication application(count, arguments.data());
    if (inside) {
        Inside tests;
        return QTest::qExec(&tests, count, arguments.data());
    }
    Outside tests;
    return QTest::qExec(&tests, count, arguments.data());
}
