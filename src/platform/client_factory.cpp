/*
 * Picks the client at compile time. The conditions around the includes and in createClient must
 * stay the same; Android is excluded because Qt defines Q_OS_LINUX there too.
 */
#include "platform/client_factory.h"

#if defined(Q_OS_WIN)
#include "platform/windows/windows_client.h"
#elif defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
#include "platform/linux/linux_client.h"
#else
#include "platform/unknown_client.h"
#endif

std::unique_ptr<NuvroClient> ClientFactory::createClient() {
#if defined(Q_OS_WIN)
    return std::make_unique<WindowsClient>();
#elif defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    return std::make_unique<LinuxClient>();
#else
    return std::make_unique<UnknownClient>();
#endif
}
