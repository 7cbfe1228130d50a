/*
 * Installs the process-wide platform client and native front for a test and clears them at the
 * end, so two fixtures must not overlap. The machine files are written before the front is created
 * over them.
 */
#include "support/platform_fixture.h"

#include "platform/client_manager.h"
#include "platform/device_utils.h"
#include "platform/linux/linux_native_utils.h"
#include "platform/platform_native_utils.h"

PlatformFixture::PlatformFixture(std::unique_ptr<NuvroClient> client) {
    machine_.writeTypicalMachine();
    restoreFront();
    setClient(std::move(client));
}

PlatformFixture::~PlatformFixture() {
    // Runs before machine_ is destroyed, so the files outlast the client and the front that reads
    // them.
    ClientManager::client.reset();
    PlatformNativeUtils::platformNativeFunction.reset();
    DeviceUtils::clearCache();
}

void PlatformFixture::setClient(std::unique_ptr<NuvroClient> client) {
    ClientManager::client = std::move(client);
}

void PlatformFixture::restoreFront() {
    PlatformNativeUtils::platformNativeFunction =
        std::make_unique<LinuxNativeUtils>(machine_.root());
    DeviceUtils::clearCache();
}
