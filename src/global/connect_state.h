/*
 * Gives the connection's state as a small value type with four named constants, compared by
 * number.
 */
#pragma once

#include <QString>

// What the connection is doing. Two states are equal when their numbers are.
class ConnectState {
public:
    // Only declared here, because a class cannot hold constexpr objects of itself while it is
    // incomplete; the definitions follow the class.
    static const ConnectState unConnected;
    static const ConnectState connecting;
    static const ConnectState connected;
    static const ConnectState reloadConnect;

    constexpr ConnectState() = default;
    // Zero is also the number of unConnected, so a default-constructed state equals it.
    int value = 0;

    friend constexpr bool operator==(const ConnectState& a, const ConnectState& b) {
        return a.value == b.value;
    }

private:
    constexpr explicit ConnectState(int number) : value(number) {}
};

inline constexpr ConnectState ConnectState::unConnected{0};
inline constexpr ConnectState ConnectState::connecting{1};
inline constexpr ConnectState ConnectState::connected{2};
inline constexpr ConnectState ConnectState::reloadConnect{4};
