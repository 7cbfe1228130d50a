/*
 * Loads the account's devices, puts this one first, and removes another one after a confirmation.
 * A removal runs from clickRemove through the dialog to removeConfirmed and removeDevice, which
 * loads the list again once the service has accepted it. The coroutines can outlast the
 * controller, so they keep a QPointer to it and test that before using the controller after a
 * wait.
 */
#include "ui/pages/device_list/device_list_logic.h"

#include "account/user_utils.h"
#include "base/detached_task.h"
#include "i18n/messages.h"
#include "network/api/client_user_api.h"
#include "network/api/device_api.h"
#include "platform/device_utils.h"
#include "ui/components/dialog_utils.h"
#include "ui/components/loading_request.h"
#include "ui/components/toast_utils.h"

#include <QPointer>
#include <algorithm>

namespace {

// The confirmation dialog keeps its action only until it closes: the arguments live in the
// coroutine, not in the action.
QCoro::Task<void> removeConfirmed(QPointer<DeviceListLogic> logic, DeviceListResponseData device) {
    // The controller may be gone by the time the person confirms; then nothing is sent.
    if (logic) {
        auto removal = logic->removeDevice(std::move(device));
        co_await removal;
    }
}

}  // namespace

void DeviceListLogic::onReady() {
    startDetached(loadDevices(), QStringLiteral("device list"));
}

QCoro::Task<void> DeviceListLogic::loadDevices() {
    QPointer<DeviceListLogic> self(this);
    const QString deviceCode = co_await DeviceUtils::getDeviceId();
    auto asked = DeviceApi::instance().getDeviceList();
    auto loading = underLoading(std::move(asked));
    const ApiResult<DeviceListResponseEntity> answer = co_await loading;
    if (!answer) {
        ToastUtils::show(answer.failure().message);
        co_return;
    }
    // The controller may have been destroyed during either wait. state is its member, so writing
    // it then would touch freed memory.
    if (!self) {
        co_return;
    }
    const auto& devices = answer->data;
    // An answer without a list counts as an empty one and clears the devices shown.
    state.devices.set(
        currentFirst(devices.value_or(std::vector<DeviceListResponseData>()), deviceCode));
}

std::vector<DeviceListResponseData> DeviceListLogic::currentFirst(
    std::vector<DeviceListResponseData> devices, const QString& deviceCode) {
    const auto current = std::find_if(devices.begin(), devices.end(), [&](const auto& device) {
        return device.code.asOptional() == deviceCode;
    });
    if (current != devices.end()) {
        current->isCurrent = true;
        // Rotating up to current + 1 moves just the match to the front and keeps the order of the
        // others: with the match at index 2, A B C D becomes C A B D. Without a match the list is
        // returned as it came.
        std::rotate(devices.begin(), current, current + 1);
    }
    return devices;
}

// Refuses this device and one without an id, then converts the text: "42" gives 42, while "4x" or
// an empty id clears isNumber and gives nullopt. DeviceRow shows its remove button by the same
// rule.
std::optional<qint64> DeviceListLogic::removableId(const DeviceListResponseData& device) {
    if (device.isCurrent || !device.deviceID.isSet()) {
        return std::nullopt;
    }
    bool isNumber = false;
    const qint64 id = device.deviceID.get().toLongLong(&isNumber);
    return isNumber ? std::optional<qint64>(id) : std::nullopt;
}

void DeviceListLogic::clickRemove(const DeviceListResponseData& device) {
    QPointer<DeviceListLogic> self(this);
    DialogUtils::showConfirmDialog(
        immediate({}), [self, device] { return removeConfirmed(self, device); }, QString(),
        translate("offlineConfirm"), nullptr, true, ConfirmDialog::Kind::destructive);
}

QCoro::Task<void> DeviceListLogic::removeDevice(DeviceListResponseData device) {
    // Tested again here, so that no request goes out for a device that cannot be removed, whoever
    // the caller is.
    const std::optional<qint64> id = removableId(device);
    if (!id) {
        co_return;
    }
    QPointer<DeviceListLogic> self(this);
    RemoveDeviceRequestEntity request;
    request.flag = QStringLiteral("xtoken");
    request.token = UserUtils::getToken();
    request.deviceIds = std::vector<qint64>{*id};
    auto sent = ClientUserApi::instance().removeDevice(request);
    auto loading = underLoading(std::move(sent));
    const ApiResult<BaseResponseEntity> answer = co_await loading;
    if (!answer) {
        ToastUtils::show(answer.failure().message);
        co_return;
    }
    if (self) {
        co_await self->loadDevices();
    }
}
