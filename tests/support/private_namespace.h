#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTest>
#include <optional>

// Test executables that start, find and end cores by name, create network adapters, or run the
// client's late start-up phase (which ends any core it finds), run
// inside a private namespace: a new user, network, process-id and mount namespace in which the
// test is root, the loopback is up, /proc shows only the test's own processes, and nothing
// reaches the host's network or another program's (or another test's) core.

// True in the executable's run inside the namespace.
bool insidePrivateNamespace();
// Why the executable runs outside the namespace; empty inside it.
QString privateNamespaceUnavailableReason();

namespace private_namespace {
// Runs this executable again inside the namespace with the same arguments and gives its exit
// code; nothing when the machine does not allow the namespace.
std::optional<int> rerunInside(int argc, char* argv[]);
}  // namespace private_namespace

// main() of such a test executable. Where the namespace is not allowed the tests run in place,
// and those that need it skip with the reason. Tests of widgets pass QApplication.
template <typename Tests, typename Application = QCoreApplication>
int runTestsInPrivateNamespace(int argc, char* argv[]) {
    if (!insidePrivateNamespace()) {
        if (const auto exitCode = private_namespace::rerunInside(argc, argv)) {
            return *exitCode;
        }
    }
    Application application(argc, argv);
    Tests tests;
    return QTest::qExec(&tests, argc, argv);
}

#define NUVRO_REQUIRE_PRIVATE_NAMESPACE()                                                \
    do {                                                                                 \
        if (!insidePrivateNamespace()) {                                                 \
            QSKIP(                                                                       \
                qPrintable("needs a private network namespace, which this machine does " \
                           "not allow: " +                                               \
                           privateNamespaceUnavailableReason()));                        \
        }                                                                                \
    } while (false)
