#pragma once

#include "platform/data_protection.h"

// Stands in for the operating system's per-user protection in tests that are not about it: a
// random key of its own, installed for the life of the object.
class ScopedDataProtection {
public:
    ScopedDataProtection();
    ~ScopedDataProtection();
    ScopedDataProtection(const ScopedDataProtection&) = delete;
    ScopedDataProtection& operator=(const ScopedDataProtection&) = delete;
};
