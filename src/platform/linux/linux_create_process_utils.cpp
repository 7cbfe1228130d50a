/*
 * Launches programs detached from the client through posix_spawn. Both entry points meet in spawn,
 * which turns Qt strings into the null-terminated pointer arrays that call takes, describes the
 * child's session, signals and streams in attribute objects, and hands a started pid to a
 * background thread that waits for it. The error number travels back as the result, and
 * startInNewSession turns it into a log line and a bool.
 */
#include "platform/linux/linux_create_process_utils.h"

#include "base/logger_manager.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace {

// The pointers borrow the buffers of `entries`, so that vector must stay alive and unchanged while
// they are in use. An empty vector still gives the closing null.
std::vector<char*> nullTerminated(std::vector<QByteArray>& entries) {
    std::vector<char*> pointers;
    for (QByteArray& entry : entries) {
        pointers.push_back(entry.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

void reapWhenItEnds(pid_t pid) {
    std::thread([pid] {
        int status = 0;
        // Blocks until this one child ends; a wait cut short by a signal starts again. The status
        // itself is not needed.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

int LinuxCreateProcessUtils::spawn(const QString& program, const QStringList& arguments,
                                   const std::vector<QByteArray>& environment) {
    std::vector<QByteArray> argumentBytes{program.toLocal8Bit()};
    for (const QString& argument : arguments) {
        argumentBytes.push_back(argument.toLocal8Bit());
    }
    std::vector<QByteArray> environmentBytes = environment;
    std::vector<char*> argv = nullTerminated(argumentBytes);
    std::vector<char*> envp = nullTerminated(environmentBytes);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int number = 1; number < NSIG; ++number) {
        if (number != SIGKILL && number != SIGSTOP) {
            sigaddset(&defaults, number);
        }
    }
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Without these flags posix_spawn ignores the mask and the default set filled in above.
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // File actions run in the order they were added, so stderr copies the stdout that was just
    // redirected.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

    pid_t pid = -1;
    const int error =
        posix_spawn(&pid, argv.front(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error == 0) {
        reapWhenItEnds(pid);
    }
    return error;
}

bool LinuxCreateProcessUtils::startInNewSession(const QString& program,
                                                const QStringList& arguments) {
    std::vector<QByteArray> environment;
    for (char** variable = environ; variable && *variable; ++variable) {
        environment.emplace_back(*variable);
    }
    const int error = spawn(program, arguments, environment);
    if (error != 0) {
        loggerManager().writeOperationLog(
            QStringLiteral("错误码---------------") + QString::number(error), LogLevel::error);
    }
    return error == 0;
}
