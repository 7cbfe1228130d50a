/*
 * On Linux, creates a TUN adapter, gives it an address, brings it up and then reads and counts its
 * packets without sending them anywhere. open() does this in order and undoes it when a step
 * fails; the reads then run on the io_context until close(). On other systems open() only reports
 * that TUN mode is unavailable.
 */
#include "tun_device.h"

#ifdef __linux__
#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/if.h>
#include <linux/if_tun.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <asio/posix/stream_descriptor.hpp>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kGatewayAddress = "198.18.0.1";
constexpr const char* kNetmask = "255.255.0.0";

// Creating and configuring an adapter takes CAP_NET_ADMIN. Without it the reason is spelled out,
// with the remedy, since "Operation not permitted" alone leaves a user guessing.
std::string permissionError(const std::string& step) {
    std::error_code ignored;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ignored);
    return step +
           ": this core lacks the permission to manage network adapters (CAP_NET_ADMIN); "
           "the package grants it when it is installed, or run "
           "\"setcap cap_net_admin+ep " +
           (self.empty() ? std::string("<core>") : self.string()) + "\" as root";
}

// Reads errno, so it must be called before another system call can change it.
std::string systemError(const std::string& step) {
    if (errno == EPERM || errno == EACCES) {
        return permissionError(step);
    }
    return step + ": " + std::generic_category().message(errno);
}

// Copies at most IFNAMSIZ - 1 characters into a zeroed request, so the name always stays
// terminated and a longer one is cut.
void copyName(ifreq& request, const std::string& name) {
    std::memset(&request, 0, sizeof(request));
    std::strncpy(request.ifr_name, name.c_str(), IFNAMSIZ - 1);
}

bool setAddress(int control, const std::string& name, unsigned long command, const char* text,
                std::string* error) {
    ifreq request;
    copyName(request, name);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, text, &address.sin_addr);
    // The address and the netmask occupy the same place in ifreq, so this one copy serves both
    // commands.
    std::memcpy(&request.ifr_addr, &address, sizeof(address));
    if (ioctl(control, command, &request) < 0) {
        *error = systemError(std::string("cannot set ") + text + " on " + name);
        return false;
    }
    return true;
}

bool bringUp(const std::string& name, std::string* error) {
    // Only a handle for the ioctl calls; no traffic passes through it.
    const int control = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (control < 0) {
        *error = systemError("cannot open a control socket");
        return false;
    }
    // The address goes first, because the netmask applies to an address already set. The first
    // failure skips the rest and leaves its message in *error.
    bool done = setAddress(control, name, SIOCSIFADDR, kGatewayAddress, error) &&
                setAddress(control, name, SIOCSIFNETMASK, kNetmask, error);
    if (done) {
        ifreq request;
        copyName(request, name);
        done = ioctl(control, SIOCGIFFLAGS, &request) >= 0;
        if (done) {
            // Added to the flags just read, so the adapter's other flags are kept.
            request.ifr_flags |= IFF_UP | IFF_RUNNING;
            done = ioctl(control, SIOCSIFFLAGS, &request) >= 0;
        }
        if (!done) {
            *error = systemError("cannot bring " + name + " up");
        }
    }
    ::close(control);
    return done;
}

}  // namespace

struct TunDevice::Impl {
    Impl(asio::io_context& io, CoreLog& log) : descriptor(io), log(log) {}

    // Keeps one read outstanding, each delivering one packet that overwrites the last. An error
    // ends the loop, including the one caused by close().
    void drain() {
        descriptor.async_read_some(asio::buffer(packet),
                                   [this](const std::error_code& error, std::size_t) {
                                       if (error) {
                                           return;
                                       }
                                       ++packets;
                                       drain();
                                   });
    }

    asio::posix::stream_descriptor descriptor;
    CoreLog& log;
    std::string name;
    // Large enough for the longest IPv4 packet, 65535 bytes.
    std::array<unsigned char, 65536> packet{};
    std::uint64_t packets = 0;
};

TunDevice::TunDevice(asio::io_context& io, CoreLog& log) : impl_(std::make_unique<Impl>(io, log)) {}

TunDevice::~TunDevice() {
    close();
}

bool TunDevice::open(const std::string& name, std::string* error) {
    const int fd = ::open("/dev/net/tun", O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        *error = systemError("cannot open /dev/net/tun");
        return false;
    }
    ifreq request;
    copyName(request, name);
    // Asks for bare IP packets, without an Ethernet header and without the extra information the
    // driver would put in front.
    request.ifr_flags = IFF_TUN | IFF_NO_PI;
    if (ioctl(fd, TUNSETIFF, &request) < 0) {
        *error = systemError("cannot create the adapter " + name);
        ::close(fd);
        return false;
    }
    // The adapter vanishes when the descriptor closes, so it never outlives the core.
    impl_->descriptor.assign(fd);
    // Set before bringUp(), since close() logs the name when that fails. The descriptor now owns
    // fd, so from here on cleanup goes through close().
    impl_->name = name;
    if (!bringUp(name, error)) {
        close();
        return false;
    }
    impl_->drain();
    return true;
}

void TunDevice::close() {
    // Makes a second call harmless: the destructor calls this again after an explicit close(), and
    // the removal is logged once.
    if (!impl_->descriptor.is_open()) {
        return;
    }
    std::error_code ignored;
    impl_->descriptor.close(ignored);
    impl_->log.info("TUN adapter " + impl_->name + " removed after " +
                    std::to_string(impl_->packets) + " packets");
}

#else

// Empty, but it must be a complete type for the unique_ptr to create and delete it.
struct TunDevice::Impl {};

TunDevice::TunDevice(asio::io_context&, CoreLog&) : impl_(std::make_unique<Impl>()) {}

TunDevice::~TunDevice() = default;

bool TunDevice::open(const std::string& name, std::string* error) {
    *error = "this build cannot create the adapter " + name + ": TUN mode is available on Linux";
    return false;
}

void TunDevice::close() {}

#endif
