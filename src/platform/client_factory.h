#pragma once

#include "platform/nuvro_client.h"

#include <memory>

// Makes the platform client of the platform the client was built for; UnknownClient where there
// is none.
class ClientFactory {
public:
    static std::unique_ptr<NuvroClient> createClient();
};
