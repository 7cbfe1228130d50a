#pragma once

#include "platform/data_protection.h"
#include "platform/nuvro_client.h"
#include "platform/platform_native_function.h"

#include <qcoro/qcorotask.h>
#include <QString>
#include <memory>

// One platform's front: everything the client asks of the operating system, behind one object.
// Each platform folder defines one (`LinuxFront`, `WindowsFront`) and the build compiles exactly
// one of them, whose `create` is the only place where the platform is chosen. The seam's facades
// (PlatformNativeUtils, ClientManager, UserDataProtection) and the start-up phases take what they
// need from the current front. UI thread only.
class PlatformFront {
public:
    virtual ~PlatformFront() = default;

    // The front of the platform this build is for.
    static std::unique_ptr<PlatformFront> create();
    // The front installed, else this build's own, made on first use.
    static PlatformFront& current();
    // Puts `front` in place (tests use it); nullptr goes back to this build's own.
    static void install(std::unique_ptr<PlatformFront> front);

    // The native functions behind PlatformNativeUtils.
    virtual std::unique_ptr<PlatformNativeFunction> createNativeFunction() = 0;
    // The platform client behind ClientManager.
    virtual std::unique_ptr<NuvroClient> createClient() = 0;
    // The user's data protection behind UserDataProtection, not yet prepared.
    virtual std::unique_ptr<DataProtection> createDataProtection() = 0;

    // Makes the running executable the user's handler of `scheme` URLs.
    virtual void registerUrlScheme(const QString& scheme, const QString& appName) = 0;
    // Ends a core left over from an earlier run of the client. The process search runs off the
    // UI thread; a search that fails is logged and leaves things as they are.
    virtual QCoro::Task<void> endLeftoverCore() = 0;
    // Follows the network's changes for the rest of the run; later calls do nothing.
    virtual void listenNetwork() = 0;
    // Puts the client's launcher on the user's desktop, replacing an earlier one. Failures are
    // logged, never reported.
    virtual QCoro::Task<void> createShortcut(QString appName) = 0;
};
