#pragma once

// The current user's system proxy, as the core start sets it in proxy mode.
class SystemProxy {
public:
    // Switches it off, whether or not it was on. Blocks for as long as the platform needs.
    static void cancel();
};
