/*
 * Starts this executable again inside a private namespace and passes on its exit code. It is
 * called before the application object exists and uses plain POSIX calls to spawn and wait. Two
 * environment variables carry the state: one tells the child that it is inside, so it does not
 * start itself again, the other keeps the reason when the namespace cannot be had.
 */
#include "support/private_namespace.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace {

constexpr auto kInsideVariable = "NUVRO_TEST_INSIDE_PRIVATE_NAMESPACE";
constexpr auto kReasonVariable = "NUVRO_TEST_PRIVATE_NAMESPACE_UNAVAILABLE";

// Runs `arguments` (found through PATH) to its end; its exit code, or -1.
int runToEnd(const std::vector<QByteArray>& arguments) {
    std::vector<char*> argv;
    for (const QByteArray& argument : arguments) {
        // The pointers borrow from `arguments`, which outlives the call; posix_spawnp needs the
        // closing null.
        argv.push_back(const_cast<char*>(argument.constData()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        // A signal may interrupt the wait, which is then repeated; giving up would leave the child
        // running.
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

QByteArray ownExecutable() {
    // readlink adds no terminating zero, so the returned length bounds the text; a failure gives
    // an empty array.
    std::array<char, 4096> path{};
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    return length > 0 ? QByteArray(path.data(), length) : QByteArray();
}

}  // namespace

bool insidePrivateNamespace() {
    return qEnvironmentVariableIsSet(kInsideVariable);
}

QString privateNamespaceUnavailableReason() {
    return qEnvironmentVariable(kReasonVariable);
}

std::optional<int> private_namespace::rerunInside(int argc, char* argv[]) {
    // The program and its arguments travel as positional parameters, never as shell text.
    const std::vector<QByteArray> enter = {"unshare",
                                           "--user",
                                           "--map-root-user",
                                           "--net",
                                           "--pid",
                                           "--fork",
                                           "--mount-proc",
                                           "sh",
                                           "-c",
                                           "ip link set lo up && exec \"$0\" \"$@\""};
    // The same command with `true` as the program tries the namespaces, the /proc mount and the
    // loopback set-up in one go.
    std::vector<QByteArray> probe = enter;
    probe.push_back("true");
    if (access("/dev/net/tun", F_OK) != 0) {
        qputenv(kReasonVariable, "/dev/net/tun is missing");
        return std::nullopt;
    }
    if (runToEnd(probe) != 0) {
        qputenv(kReasonVariable, "`unshare --user --net --pid --mount-proc` failed");
        return std::nullopt;
    }
    std::vector<QByteArray> rerun = enter;
    rerun.push_back(ownExecutable());
    // Starts at 1 because the resolved path above takes the place of argv[0].
    for (int i = 1; i < argc; ++i) {
        rerun.push_back(argv[i]);
    }
    // The child inherits the environment, so this is set before the spawn, and removed afterwards
    // so that this process does not count as inside.
    qputenv(kInsideVariable, "1");
    const int exitCode = runToEnd(rerun);
    qunsetenv(kInsideVariable);
    return exitCode;
}
