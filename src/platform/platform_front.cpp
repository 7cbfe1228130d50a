/*
 * Keeps the single platform front in a function-local static; current builds it when the holder is
 * empty, also after install(nullptr).
 */
#include "platform/platform_front.h"

namespace {

std::unique_ptr<PlatformFront>& installed() {
    static std::unique_ptr<PlatformFront> front;
    return front;
}

}  // namespace

PlatformFront& PlatformFront::current() {
    if (!installed()) {
        installed() = create();
    }
    return *installed();
}

void PlatformFront::install(std::unique_ptr<PlatformFront> front) {
    installed() = std::move(front);
}
