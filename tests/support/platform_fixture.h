#pragma once

#include "platform/nuvro_client.h"
#include "support/machine_fixture.h"

#include <memory>

// The platform seam over a typical machine fixture: the Linux native front reads the fixture and
// `client` is the platform client; both are removed again at the end.
class PlatformFixture {
public:
    explicit PlatformFixture(std::unique_ptr<NuvroClient> client);
    ~PlatformFixture();
    PlatformFixture(const PlatformFixture&) = delete;
    PlatformFixture& operator=(const PlatformFixture&) = delete;

    void setClient(std::unique_ptr<NuvroClient> client);
    // Puts the native front on the fixture back after a test removed it.
    void restoreFront();

private:
    MachineFixture machine_;
};
