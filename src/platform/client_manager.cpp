#include "platform/client_manager.h"

#include "config/path_constant.h"
#include "platform/platform_front.h"

std::unique_ptr<NuvroClient> ClientManager::client;

void ClientManager::init() {
    client = PlatformFront::current().createClient();
    // Asked on every call, so a client put in place later by a test is the one asked.
    PathConstant::setUseDerirezeQuery([] { return client && client->isUseDerireze(); });
}
