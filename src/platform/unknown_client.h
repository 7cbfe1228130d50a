#pragma once

#include "platform/nuvro_client.h"

// The client of a platform that has none of its own: every operation fails with
// NotImplementedError.
class UnknownClient : public NuvroClient {
public:
    QStringList getOtherVpnList() override;
    QCoro::Task<QString> getDefaultInterfaceName() override;
    int getDerirezeBufferSize() override;
    bool isUseDerireze() override;
    QCoro::Task<QStringList> pickMultiImage() override;
};
