#pragma once

#include "base/observable.h"
#include "model/account_records.h"

#include <QObject>
#include <vector>

// The device list's state: the devices signed in to the account, this device first.
class DeviceListState : public QObject {
    Q_OBJECT
public:
    Observable<std::vector<DeviceListResponseData>> devices;
};
