#pragma once

#include "core_log.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <cstdint>
#include <string>

// The local proxy port: one listener on 127.0.0.1 that serves HTTP (CONNECT tunnels and plain
// requests in absolute form) and SOCKS5 (CONNECT, no authentication), told apart by the first
// byte a client sends. Connections go straight to their destination.
class MixedProxy {
public:
    MixedProxy(asio::io_context& io, CoreLog& log);

    bool listen(std::uint16_t port, std::string* error);
    std::uint16_t port() const;
    // Stops accepting; connections under way end on their own.
    void stop();

private:
    void accept();

    CoreLog& log_;
    asio::ip::tcp::acceptor acceptor_;
};
