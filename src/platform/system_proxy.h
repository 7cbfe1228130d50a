#pragma once

// The current user's system proxy, as the core start sets it in proxy mode.
class SystemProxy {
public:
    // Withdraws the proxy: on Windows it is switched off whether or not it was on; on Linux the
    // user's own settings come back if the client's proxy is still in place. Blocks for as long
    // as the platform needs.
    static void cancel();
};
