#pragma once

#include "i18n/message_key_list.h"

#include <algorithm>
#include <string_view>

// Called only when a key is unknown: being no constant expression, it stops the build there.
void unknownMessageKey();

// A message key written in the code. It is built from a string literal at compile time and must
// be a key of the English table (the list is generated from it at build time), so a mistyped key
// fails the build instead of showing itself to the user. Keys that arrive at run time (from the
// service) go through translateRuntimeKey instead.
class MessageKey {
public:
    template <std::size_t N>
    consteval MessageKey(const char (&key)[N]) : key_(key, N - 1) {
        if (!isKnown(key_)) {
            unknownMessageKey();
        }
    }

    static consteval bool isKnown(std::string_view key) {
        return std::binary_search(message_key_list::sorted.begin(), message_key_list::sorted.end(),
                                  key);
    }

    constexpr std::string_view name() const { return key_; }

private:
    std::string_view key_;
};
