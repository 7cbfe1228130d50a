#pragma once

#include "ui/pages/device_list/device_list_state.h"
#include "ui/router/page_logic.h"

#include <qcoro/qcorotask.h>

// The device list's controller: loads the devices signed in to the account and signs another
// device out after the person confirms.
class DeviceListLogic : public PageLogic {
    Q_OBJECT
public:
    DeviceListState state;

    void onReady() override;

    // Asks the service for the list; this device's entry is marked and moved to the top. A failed
    // request keeps the list as it was.
    QCoro::Task<void> loadDevices();
    // Asks for confirmation before removing `device`.
    void clickRemove(const DeviceListResponseData& device);
    // Signs `device` out at the service and loads the list again.
    QCoro::Task<void> removeDevice(DeviceListResponseData device);

    // The service's number of a device, when it is one: only such a device can be removed.
    static std::optional<qint64> removableId(const DeviceListResponseData& device);
    // `devices` with the first entry of `deviceCode` marked as this device and put first.
    static std::vector<DeviceListResponseData> currentFirst(
        std::vector<DeviceListResponseData> devices, const QString& deviceCode);
};
