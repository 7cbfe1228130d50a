/*
 * Picks the process starter at compile time: Windows and desktop Linux builds each forward to
 * their own helper, while a build for another platform starts nothing and returns false.
 */
#include "platform/create_process_utils.h"

#if defined(Q_OS_WIN)
#include "platform/windows/windows_process_start.h"
#elif defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
#include "platform/linux/linux_create_process_utils.h"
#endif

bool CreateProcessUtils::startDetached(const QString& program, const QStringList& arguments) {
#if defined(Q_OS_WIN)
    return WindowsProcessStart::startShown(program, arguments);
#elif defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    return LinuxCreateProcessUtils::startInNewSession(program, arguments);
#else
    Q_UNUSED(program);
    Q_UNUSED(arguments);
    return false;
#endif
}
