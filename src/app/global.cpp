#include "app/global.h"

QCoro::Task<void> Global::init() {
    static bool started = false;
    if (started) {
        co_return;
    }
    started = true;
    // Steps of the late phase join here, in their order, as the services that own them arrive.
    co_return;
}
