#pragma once

#include "core_log.h"

#include <asio/io_context.hpp>
#include <cstdint>
#include <memory>
#include <string>

// The core's network adapter in TUN mode: a point-to-point device with the gateway address
// 198.18.0.1/16, up for as long as the object lives. Packets that reach it are counted and
// dropped; this core carries traffic through its proxy port only.
class TunDevice {
public:
    TunDevice(asio::io_context& io, CoreLog& log);
    ~TunDevice();
    TunDevice(const TunDevice&) = delete;
    TunDevice& operator=(const TunDevice&) = delete;

    // Creates the adapter `name` and brings it up; false with the reason when the system does
    // not allow it.
    bool open(const std::string& name, std::string* error);
    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
