/*
 * Answers the client questions on Windows: fixed adapter-name fragments, the default interface
 * found through the library at PathConstant's path, and image picking handed to ImagePicker. The
 * interface lookup awaits nothing, so it runs entirely on the calling thread.
 */
#include "platform/windows/windows_client.h"

#include "config/path_constant.h"
#include "platform/image_picker.h"
#include "platform/not_implemented_error.h"
#include "platform/windows/win32/windows_network_adapter_utils.h"

QStringList WindowsClient::getOtherVpnList() {
    return {QStringLiteral("OpenVPN"), QStringLiteral("TAP-Windows"), QStringLiteral("Adapter V9"),
            QStringLiteral("Wintun"),  QStringLiteral("Zelto"),       QStringLiteral("Tunnel")};
}

QCoro::Task<QString> WindowsClient::getDefaultInterfaceName() {
    co_return QString::fromStdString(WindowsNetworkAdapterUtils::getDefaultInterfaceName(
        PathConstant::rgeoipFilePath().toStdWString()));
}

// Goes with isUseDerireze() answering false: a caller that asks that first does not reach this
// throw.
int WindowsClient::getDerirezeBufferSize() {
    throw NotImplementedError();
}

bool WindowsClient::isUseDerireze() {
    return false;
}

QCoro::Task<QStringList> WindowsClient::pickMultiImage() {
    co_return co_await ImagePicker::pickMultiImage();
}
