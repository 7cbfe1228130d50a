#pragma once

#include <stdexcept>

// Raised by a platform operation that this platform does not provide.
class NotImplementedError : public std::runtime_error {
public:
    NotImplementedError() : std::runtime_error("not implemented") {}
};
