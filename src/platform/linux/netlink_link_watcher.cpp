/*
 * Subscribes a non-blocking netlink socket to the kernel's link notifications and turns them into
 * a Qt signal. The constructor opens and binds the socket, then a notifier wakes readMessages from
 * the event loop when data waits. If either step fails, the descriptor stays at -1, no notifier
 * exists and no signal comes.
 */
#include "platform/linux/netlink_link_watcher.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <cstring>

NetlinkLinkWatcher::NetlinkLinkWatcher(QObject* parent) : QObject(parent) {
    socket_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK;
    if (socket_ < 0 ||
        ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) < 0) {
        // Taken before close, which may overwrite errno.
        error_ = QString::fromLocal8Bit(strerror(errno));
        if (socket_ >= 0) {
            ::close(socket_);
            socket_ = -1;
        }
        return;
    }
    notifier_ = new QSocketNotifier(socket_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &NetlinkLinkWatcher::readMessages);
}

NetlinkLinkWatcher::~NetlinkLinkWatcher() {
    if (socket_ >= 0) {
        // The notifier goes first, so that the event loop never watches a closed descriptor.
        delete notifier_;
        ::close(socket_);
    }
}

void NetlinkLinkWatcher::readMessages() {
    alignas(nlmsghdr) std::array<char, 16384> buffer{};
    bool linkChanged = false;
    for (;;) {
        const ssize_t length = ::recv(socket_, buffer.data(), buffer.size(), 0);
        if (length < 0) {
            // EAGAIN: drained. ENOBUFS: the kernel dropped messages, so something changed.
            linkChanged = linkChanged || errno == ENOBUFS;
            // After ENOBUFS the queue may still hold messages, so reading goes on until EAGAIN
            // ends the loop.
            if (errno == EINTR || errno == ENOBUFS) {
                continue;
            }
            break;
        }
        // One read can carry several messages; NLMSG_NEXT lowers this count as it steps.
        auto remaining = static_cast<unsigned int>(length);
        for (auto* message = reinterpret_cast<const nlmsghdr*>(buffer.data());
             NLMSG_OK(message, remaining); message = NLMSG_NEXT(message, remaining)) {
            if (message->nlmsg_type == RTM_NEWLINK || message->nlmsg_type == RTM_DELLINK) {
                linkChanged = true;
            }
        }
    }
    if (linkChanged) {
        emit linksChanged();
    }
}
