/*
 * Accepts clients on the loopback port and gives each one a session that finds out which protocol
 * it speaks, connects to the destination and then copies bytes both ways. The session gathers the
 * client's opening in pending_, need() waits until the next step has enough of it, and the SOCKS5
 * and HTTP parsers erase what they have used. Both protocols meet in connectUpstream() and end in
 * relay(), which first sends on whatever is left in pending_. No list of sessions is kept: the
 * handlers of outstanding operations hold shared pointers, so a session lives until its last
 * handler is gone.
 */
#include "mixed_proxy.h"

#include <algorithm>
#include <array>
#include <asio/connect.hpp>
#include <asio/write.hpp>
#include <cctype>
#include <charconv>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using asio::ip::tcp;

// A request head larger than this is refused.
constexpr std::size_t kMaxHeadSize = 64 * 1024;
// Allocated once per direction, so a relaying session holds 32 KiB.
constexpr std::size_t kRelayBufferSize = 16 * 1024;

// Also tells the protocols apart: an HTTP request begins with the letters of its method, not with
// this byte.
constexpr unsigned char kSocksVersion = 0x05;

// SOCKS5 reply codes.
enum SocksReply : unsigned char {
    socksSucceeded = 0x00,
    socksGeneralFailure = 0x01,
    socksNetworkUnreachable = 0x03,
    socksHostUnreachable = 0x04,
    socksConnectionRefused = 0x05,
    socksCommandNotSupported = 0x07,
    socksAddressNotSupported = 0x08,
};

// The headers announce no body and the end of the connection, which matches refuse(): it closes
// right after sending.
const std::string kBadRequest =
    "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
const std::string kBadGateway =
    "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
// Carries no Content-Length, because the bytes after the blank line already belong to the tunnel.
const std::string kTunnelEstablished = "HTTP/1.1 200 Connection Established\r\n\r\n";

// The host is kept without brackets, as the resolver expects it. Only text() puts them back.
struct Destination {
    std::string host;
    std::uint16_t port = 0;

    std::string text() const {
        // A colon in the host marks an IPv6 address: "::1" with port 443 gives "[::1]:443", while
        // "example.com" with port 80 gives "example.com:80".
        const bool ipv6 = host.find(':') != std::string::npos;
        return (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
    }
};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first, so std::equal cannot read past the end of b. The casts are
    // needed because std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Accepts 1 to 65535, and only when the digits fill the whole text: "443" passes, while "", "0",
// "65536" and "80x" give nullopt.
std::optional<std::uint16_t> portNumber(std::string_view text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value == 0 ||
        value > 65535) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

// "host:port", "[v6]:port", or a bare host when `defaultPort` is given.
std::optional<Destination> parseAuthority(std::string_view authority,
                                          std::optional<std::uint16_t> defaultPort) {
    Destination destination;
    std::string_view portText;
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        // For "[::1]:443" the closing bracket is at 4, so the host is the 3 characters "::1" and
        // the rest is ":443". After the bracket only a colon or the end may follow.
        destination.host = std::string(authority.substr(1, close - 1));
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') {
                return std::nullopt;
            }
            portText = rest.substr(1);
        }
    } else {
        // Without a colon, npos makes substr() take the whole text as the host and portText stays
        // empty.
        const auto colon = authority.rfind(':');
        destination.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) {
            portText = authority.substr(colon + 1);
        }
    }
    if (destination.host.empty()) {
        return std::nullopt;
    }
    // "host:" is treated like "host": the default port applies, and without a default the
    // authority is rejected.
    if (portText.empty()) {
        if (!defaultPort) {
            return std::nullopt;
        }
        destination.port = *defaultPort;
        return destination;
    }
    const auto port = portNumber(portText);
    if (!port) {
        return std::nullopt;
    }
    destination.port = *port;
    return destination;
}

// Headers that belong to the hop between the client and this proxy.
bool isHopHeader(std::string_view name) {
    // Connection is dropped because forwardPlainRequest() adds its own, and Proxy-Authorization is
    // meant for a proxy, not for the destination.
    for (const char* hop :
         {"Proxy-Connection", "Proxy-Authorization", "Connection", "Keep-Alive"}) {
        if (equalsIgnoringCase(name, hop)) {
            return true;
        }
    }
    return false;
}

// Receives errors from both name resolution and connecting. Whatever has no code of its own here,
// such as a timeout, becomes a general failure.
SocksReply socksReplyFor(const std::error_code& error) {
    if (error == asio::error::connection_refused) {
        return socksConnectionRefused;
    }
    if (error == asio::error::network_unreachable) {
        return socksNetworkUnreachable;
    }
    if (error == asio::error::host_unreachable || error == asio::error::host_not_found ||
        error == asio::error::host_not_found_try_again) {
        return socksHostUnreachable;
    }
    return socksGeneralFailure;
}

// One client connection from its first byte to its end. It must be owned by a shared_ptr before
// start() is called, because need() calls shared_from_this().
class ProxySession : public std::enable_shared_from_this<ProxySession> {
public:
    // client_ is declared before upstream_ and resolver_, so it is already constructed when they
    // take its executor. Keep that order of members.
    ProxySession(tcp::socket client, CoreLog& log)
        : client_(std::move(client)),
          upstream_(client_.get_executor()),
          resolver_(client_.get_executor()),
          log_(log) {}

    void start() {
        // The first byte is looked at but left in pending_, since both parsers count from the
        // start of the opening.
        need(1, [](ProxySession& self) {
            if (static_cast<unsigned char>(self.pending_[0]) == kSocksVersion) {
                self.socksGreeting();
            } else {
                self.httpHead();
            }
        });
    }

private:
    using Step = void (*)(ProxySession&);

    // Runs `next` once at least `count` bytes of the client's opening are buffered.
    void need(std::size_t count, Step next) {
        // With enough bytes buffered the step runs at once, without a read. Otherwise one read is
        // added and the test repeated, so surplus bytes simply stay for later: with 3 bytes
        // buffered, need(5) followed by a read of 10 runs the step with 13.
        if (pending_.size() >= count) {
            next(*this);
            return;
        }
        if (pending_.size() >= kMaxHeadSize) {
            return;  // an opening this long is not a proxy request; the session just ends
        }
        client_.async_read_some(asio::buffer(readBuffer_),
                                [self = shared_from_this(), count, next](
                                    const std::error_code& error, std::size_t length) {
                                    // Nothing else holds the session at this point, so returning
                                    // destroys it and closes its sockets.
                                    if (error) {
                                        return;
                                    }
                                    self->pending_.append(self->readBuffer_.data(), length);
                                    self->need(count, next);
                                });
    }

    // Sends `reply` to the client, then closes the session.
    void refuse(std::string reply) {
        // async_write does not copy its buffer, so the handler shares ownership of the text until
        // the write is over. Closing only in that handler lets the reply go out first, and a
        // failed write closes the session too.
        auto message = std::make_shared<std::string>(std::move(reply));
        asio::async_write(client_, asio::buffer(*message),
                          [self = shared_from_this(), message](const std::error_code&,
                                                               std::size_t) { self->closeBoth(); });
    }

    // --- SOCKS5 ---

    void socksGreeting() {
        // A greeting is the version, a count n and n method bytes, so its length is known only
        // after two bytes. For 05 02 00 02 the second need() waits for 4 bytes, method 0 is found,
        // and the answer is 05 00.
        need(2, [](ProxySession& self) {
            const std::size_t methods = static_cast<unsigned char>(self.pending_[1]);
            self.need(2 + methods, [](ProxySession& self) {
                // Read again rather than captured, because a Step is a plain function pointer and
                // its lambdas cannot capture.
                const std::size_t count = static_cast<unsigned char>(self.pending_[1]);
                const std::string_view offered(self.pending_.data() + 2, count);
                const bool noAuthentication = offered.find('\0') != std::string_view::npos;
                // Leaves the request that follows at index 0, where socksRequest() expects it.
                self.pending_.erase(0, 2 + count);
                if (!noAuthentication) {
                    // In SOCKS5, method 0xFF tells the client that none of its methods is
                    // acceptable.
                    self.refuse(std::string{static_cast<char>(kSocksVersion), '\xFF'});
                    return;
                }
                self.sendThen(std::string{static_cast<char>(kSocksVersion), '\0'},
                              [](ProxySession& self) { self.socksRequest(); });
            });
        });
    }

    void socksRequest() {
        // The fifth byte is the length when the address is a domain name. Waiting for it cannot
        // stall other requests, as an IPv4 request already takes 10 bytes.
        need(5, [](ProxySession& self) {
            const auto addressType = static_cast<unsigned char>(self.pending_[3]);
            std::size_t addressLength = 0;
            switch (addressType) {
                case 0x01:
                    addressLength = 4;
                    break;
                case 0x04:
                    addressLength = 16;
                    break;
                case 0x03:
                    // Counts the length byte as well: "example.com" has 11 characters, so the
                    // address takes 12 bytes and the whole request 4 + 12 + 2 = 18.
                    addressLength = 1 + static_cast<unsigned char>(self.pending_[4]);
                    break;
                default:
                    self.refuse(socksReply(socksAddressNotSupported));
                    return;
            }
            // Passed through a member because the next step cannot capture it.
            self.socksAddressLength_ = addressLength;
            self.need(4 + addressLength + 2, [](ProxySession& self) { self.socksConnect(); });
        });
    }

    void socksConnect() {
        // A reference, not a copy: everything needed from the request must be read before the
        // erase below.
        const std::string& p = pending_;
        const auto command = static_cast<unsigned char>(p[1]);
        const auto addressType = static_cast<unsigned char>(p[3]);
        // The address starts at index 4, so with an IPv4 address the port is at 8 and 9. It
        // arrives high byte first: 0x01 0xBB gives 256 + 187 = 443.
        const std::size_t portAt = 4 + socksAddressLength_;
        Destination destination;
        destination.port = static_cast<std::uint16_t>((static_cast<unsigned char>(p[portAt]) << 8) |
                                                      static_cast<unsigned char>(p[portAt + 1]));
        if (addressType == 0x03) {
            // Index 4 holds the length, so the name starts at 5 and is one byte shorter than the
            // stored address length. It is resolved here, not by the client.
            destination.host = p.substr(5, socksAddressLength_ - 1);
        } else if (addressType == 0x01) {
            asio::ip::address_v4::bytes_type bytes;
            std::copy_n(p.begin() + 4, bytes.size(), bytes.begin());
            destination.host = asio::ip::address_v4(bytes).to_string();
        } else {
            asio::ip::address_v6::bytes_type bytes;
            std::copy_n(p.begin() + 4, bytes.size(), bytes.begin());
            destination.host = asio::ip::address_v6(bytes).to_string();
        }
        // What remains after this is data the client sent ahead, which relay() passes on to the
        // destination.
        pending_.erase(0, portAt + 2);
        // Only CONNECT is served. The other SOCKS5 commands, BIND and UDP ASSOCIATE, get the "not
        // supported" reply.
        if (command != 0x01) {
            refuse(socksReply(socksCommandNotSupported));
            return;
        }
        log_.debug("SOCKS5 CONNECT " + destination.text());
        connectUpstream(
            destination,
            [](ProxySession& self) {
                // Reading from the destination starts only after this reply has been written, so
                // none of its bytes can overtake the reply.
                self.sendThen(socksReply(socksSucceeded), [](ProxySession& self) { self.relay(); });
            },
            [](ProxySession& self, const std::error_code& error) {
                self.refuse(socksReply(socksReplyFor(error)));
            });
    }

    // Ten bytes: version, code, a reserved zero, address type 1 for IPv4, four address bytes and
    // two port bytes. They are listed one by one because a C string would end at the first zero.
    static std::string socksReply(SocksReply code) {
        // Bound address 0.0.0.0:0: clients of a CONNECT do not use it.
        return std::string{static_cast<char>(kSocksVersion),
                           static_cast<char>(code),
                           '\0',
                           '\x01',
                           '\0',
                           '\0',
                           '\0',
                           '\0',
                           '\0',
                           '\0'};
    }

    // --- HTTP ---

    void httpHead() {
        const auto end = pending_.find("\r\n\r\n");
        if (end == std::string::npos) {
            // Tested before need(), which would end the session silently at the same size; here
            // the client still gets a 400.
            if (pending_.size() >= kMaxHeadSize) {
                refuse(kBadRequest);
                return;
            }
            // Asking for one byte more than is buffered forces a read, after which the search
            // starts over on the longer text.
            need(pending_.size() + 1, [](ProxySession& self) { self.httpHead(); });
            return;
        }
        // Keeps the line break of the last header and drops the blank line, so every line in head
        // ends in "\r\n". Body bytes that came along stay in pending_.
        const std::string head = pending_.substr(0, end + 2);
        pending_.erase(0, end + 4);

        const auto lineEnd = head.find("\r\n");
        // This view and those cut from it point into head, so they are valid only until this
        // method returns. What the later handlers need is copied into strings.
        const std::string_view line(head.data(), lineEnd);
        const auto firstSpace = line.find(' ');
        const auto secondSpace = line.rfind(' ');
        if (firstSpace == std::string_view::npos || secondSpace == firstSpace) {
            refuse(kBadRequest);
            return;
        }
        const std::string method(line.substr(0, firstSpace));
        const std::string_view target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        const std::string_view version = line.substr(secondSpace + 1);

        if (method == "CONNECT") {
            // CONNECT has no default port, so "example.com" alone is refused and "example.com:443"
            // is accepted.
            const auto destination = parseAuthority(target, std::nullopt);
            if (!destination) {
                refuse(kBadRequest);
                return;
            }
            log_.debug("HTTP CONNECT " + destination->text());
            connectUpstream(
                *destination,
                [](ProxySession& self) {
                    self.sendThen(kTunnelEstablished, [](ProxySession& self) { self.relay(); });
                },
                [](ProxySession& self, const std::error_code&) { self.refuse(kBadGateway); });
            return;
        }
        forwardPlainRequest(method, target, version, std::string_view(head).substr(lineEnd + 2));
    }

    // A plain request in absolute form ("GET http://host/path HTTP/1.1"): sent on in origin form
    // on a connection of its own.
    void forwardPlainRequest(const std::string& method, std::string_view target,
                             std::string_view version, std::string_view headers) {
        constexpr std::string_view kScheme = "http://";
        if (target.size() <= kScheme.size() ||
            !equalsIgnoringCase(target.substr(0, kScheme.size()), kScheme)) {
            refuse(kBadRequest);
            return;
        }
        const std::string_view rest = target.substr(kScheme.size());
        // The authority ends at the first slash or question mark: "example.com:8080/a?b=1" splits
        // into "example.com:8080" and "/a?b=1". With neither present, npos makes the whole rest
        // the authority and the path becomes "/".
        const auto pathAt = rest.find_first_of("/?");
        const auto destination = parseAuthority(rest.substr(0, pathAt), 80);
        if (!destination) {
            refuse(kBadRequest);
            return;
        }
        std::string path =
            pathAt == std::string_view::npos ? "/" : std::string(rest.substr(pathAt));
        // A query directly after the host still needs a path: "?x=1" becomes "/?x=1".
        if (path.front() == '?') {
            path.insert(0, "/");
        }
        std::string request = method + " " + path + " " + std::string(version) + "\r\n";
        while (!headers.empty()) {
            const auto end = headers.find("\r\n");
            const std::string_view header = headers.substr(0, end);
            // Moves past the header before it is judged, so each round shortens the text and the
            // loop ends.
            headers.remove_prefix(end == std::string_view::npos ? headers.size() : end + 2);
            const std::string_view name = header.substr(0, header.find(':'));
            if (!isHopHeader(name)) {
                request.append(header).append("\r\n");
            }
        }
        // relay() copies bytes without looking for further requests, so the destination is asked
        // to close the connection after this one response.
        request += "Connection: close\r\n\r\n";
        // Goes in front of the body bytes already received, so relay() sends the rewritten head
        // and then the body.
        pending_.insert(0, request);
        log_.debug("HTTP " + method + " " + std::string(target));
        connectUpstream(
            *destination, [](ProxySession& self) { self.relay(); },
            [](ProxySession& self, const std::error_code&) { self.refuse(kBadGateway); });
    }

    // --- shared ---

    void sendThen(std::string bytes, Step next) {
        // Shared with the handler for the same reason as in refuse(): the bytes must outlive the
        // write.
        auto message = std::make_shared<std::string>(std::move(bytes));
        asio::async_write(
            client_, asio::buffer(*message),
            [self = shared_from_this(), message, next](const std::error_code& error, std::size_t) {
                if (error) {
                    self->closeBoth();
                    return;
                }
                next(*self);
            });
    }

    using Failure = void (*)(ProxySession&, const std::error_code&);

    // Calls exactly one of the two steps: `failed` when the name does not resolve or no address
    // accepts the connection, `connected` otherwise. The destination is copied into the handlers
    // because the caller's object is gone by the time they run.
    void connectUpstream(const Destination& destination, Step connected, Failure failed) {
        resolver_.async_resolve(
            destination.host, std::to_string(destination.port),
            [self = shared_from_this(), connected, failed, destination](
                const std::error_code& error, const tcp::resolver::results_type& results) {
                if (error) {
                    self->log_.debug("cannot resolve " + destination.host + ": " + error.message());
                    failed(*self, error);
                    return;
                }
                // Tries the resolved addresses in turn and reports an error only when none of them
                // could be connected.
                asio::async_connect(self->upstream_, results,
                                    [self, connected, failed, destination](
                                        const std::error_code& error, const tcp::endpoint&) {
                                        if (error) {
                                            self->log_.debug("cannot reach " + destination.text() +
                                                             ": " + error.message());
                                            failed(*self, error);
                                            return;
                                        }
                                        connected(*self);
                                    });
            });
    }

    // Bytes the client sent ahead go first, then both directions are pumped until each side has
    // finished sending.
    void relay() {
        // With nothing sent ahead the write completes with zero bytes, and the pumps start all the
        // same.
        auto early = std::make_shared<std::string>(std::move(pending_));
        pending_.clear();
        asio::async_write(
            upstream_, asio::buffer(*early),
            [self = shared_from_this(), early](const std::error_code& error, std::size_t) {
                if (error) {
                    self->closeBoth();
                    return;
                }
                self->pump(self->client_, self->upstream_, self->toUpstream_);
                self->pump(self->upstream_, self->client_, self->toClient_);
            });
    }

    // Reads one buffer, writes all of it, then reads again. A slow receiver therefore holds back
    // the sender, and at most 16 KiB per direction wait here. The references point to members of
    // this session, which self keeps alive.
    void pump(tcp::socket& from, tcp::socket& to, std::vector<char>& buffer) {
        buffer.resize(kRelayBufferSize);
        from.async_read_some(
            asio::buffer(buffer), [self = shared_from_this(), &from, &to, &buffer](
                                      const std::error_code& error, std::size_t length) {
                // Passes on the end of one direction only. The other pump goes on, so a client
                // that has finished sending still receives the rest of its response.
                if (error == asio::error::eof) {
                    std::error_code ignored;
                    to.shutdown(tcp::socket::shutdown_send, ignored);
                    return;
                }
                if (error) {
                    // Closing both sockets also ends the other pump, whose outstanding operation
                    // then completes with an error.
                    self->closeBoth();
                    return;
                }
                asio::async_write(
                    to, asio::buffer(buffer.data(), length),
                    [self, &from, &to, &buffer](const std::error_code& error, std::size_t) {
                        if (error) {
                            self->closeBoth();
                            return;
                        }
                        self->pump(from, to, buffer);
                    });
            });
    }

    // May run twice, once for each pump. Closing a closed socket does no harm, and the error_code
    // overloads keep it from throwing.
    void closeBoth() {
        std::error_code ignored;
        client_.close(ignored);
        upstream_.close(ignored);
    }

    tcp::socket client_;
    tcp::socket upstream_;
    tcp::resolver resolver_;
    CoreLog& log_;
    // Used for the client's opening only; relaying has its own buffers.
    std::array<char, 4096> readBuffer_{};
    // Bytes received from the client and not yet used. Each parser takes its message to begin at
    // index 0.
    std::string pending_;
    // Set by socksRequest() for socksConnect(); for a domain name it includes the length byte.
    std::size_t socksAddressLength_ = 0;
    // Both relay buffers stay empty until pump() sizes them, so a session that never relays does
    // not pay for them.
    std::vector<char> toUpstream_;
    std::vector<char> toClient_;
};

}  // namespace

MixedProxy::MixedProxy(asio::io_context& io, CoreLog& log) : log_(log), acceptor_(io) {}

bool MixedProxy::listen(std::uint16_t port, std::string* error) {
    const tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), port);
    // Each step below runs only while this is clear, so it keeps the first failure for the
    // message.
    std::error_code code;
    acceptor_.open(endpoint.protocol(), code);
#ifndef _WIN32
    // On Windows this option would let a second listener take the port over.
    if (!code) {
        acceptor_.set_option(tcp::acceptor::reuse_address(true), code);
    }
#endif
    if (!code) {
        acceptor_.bind(endpoint, code);
    }
    if (!code) {
        acceptor_.listen(asio::socket_base::max_listen_connections, code);
    }
    if (code) {
        *error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + code.message();
        std::error_code ignored;
        // Leaves the acceptor closed after a failure, so a later listen() can open it again.
        acceptor_.close(ignored);
        return false;
    }
    accept();
    return true;
}

// Asked from the socket, so after listen(0) it gives the port the system picked. It is 0 while not
// listening.
std::uint16_t MixedProxy::port() const {
    std::error_code ignored;
    return acceptor_.local_endpoint(ignored).port();
}

void MixedProxy::stop() {
    std::error_code ignored;
    // Cancels the outstanding accept, whose handler then returns without starting another.
    acceptor_.close(ignored);
}

void MixedProxy::accept() {
    acceptor_.async_accept([this](const std::error_code& error, tcp::socket socket) {
        // A connection may have been accepted just before stop() closed the acceptor. The handler
        // then sees no error, so is_open() is tested as well.
        if (error == asio::error::operation_aborted || !acceptor_.is_open()) {
            return;
        }
        if (!error) {
            // start() leaves a read outstanding that holds the session, so this temporary pointer
            // may go. After other errors the loop just accepts again.
            std::make_shared<ProxySession>(std::move(socket), log_)->start();
        }
        accept();
    });
}
