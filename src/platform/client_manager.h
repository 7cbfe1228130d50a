#pragma once

#include "platform/nuvro_client.h"

#include <memory>

// Holds the platform client, created once during the environment phase of start-up.
class ClientManager {
public:
    // Set by init; tests put a client of their own here.
    static std::unique_ptr<NuvroClient> client;

    // Creates the client and lets the paths ask it which configuration file the core reads.
    static void init();
};
