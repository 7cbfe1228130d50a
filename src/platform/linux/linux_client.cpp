/*
 * Answers the platform questions on Linux mostly by delegating: the default interface comes from
 * the routing table file given at construction, the pictures from the shared dialog.
 */
#include "platform/linux/linux_client.h"

#include "platform/image_picker.h"
#include "platform/linux/linux_route_table.h"
#include "platform/not_implemented_error.h"

LinuxClient::LinuxClient(QString routeFile) : routeFile_(std::move(routeFile)) {}

QStringList LinuxClient::getOtherVpnList() {
    return {QStringLiteral("tun"),   QStringLiteral("tap"),       QStringLiteral("wg"),
            QStringLiteral("ppp"),   QStringLiteral("tailscale"), QStringLiteral("nordlynx"),
            QStringLiteral("proton")};
}

QCoro::Task<QString> LinuxClient::getDefaultInterfaceName() {
    co_return LinuxRouteTable::defaultInterfaceName(routeFile_);
}

int LinuxClient::getDerirezeBufferSize() {
    // Throws instead of giving a size; isUseDerireze() returns false, so a caller that checks it
    // first does not get here.
    throw NotImplementedError();
}

bool LinuxClient::isUseDerireze() {
    return false;
}

QCoro::Task<QStringList> LinuxClient::pickMultiImage() {
    co_return co_await ImagePicker::pickMultiImage();
}
