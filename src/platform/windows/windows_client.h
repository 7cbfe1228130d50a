#pragma once

#include "platform/nuvro_client.h"

// The platform client on Windows: the Win32 layer behind the seam's interface.
class WindowsClient : public NuvroClient {
public:
    // Fragments of the adapter names of other VPN software, letter case kept.
    QStringList getOtherVpnList() override;
    // The answer of rgeoip.dll at its installed place; throws std::runtime_error when the library
    // cannot be loaded or lacks its export.
    QCoro::Task<QString> getDefaultInterfaceName() override;
    // Not used: Windows runs the core that reads the JSON configuration.
    int getDerirezeBufferSize() override;
    bool isUseDerireze() override;
    QCoro::Task<QStringList> pickMultiImage() override;
};
