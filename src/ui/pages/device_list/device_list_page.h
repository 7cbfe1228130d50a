#pragma once

#include <QList>
#include <QWidget>

class DeviceListLogic;
class DeviceRow;
class MyAppbar;
class QVBoxLayout;

// The device list: a white card with one row per device signed in to the account, this device
// first; nothing while the list is empty.
class DeviceListPage : public QWidget {
    Q_OBJECT
public:
    explicit DeviceListPage(DeviceListLogic& logic, QWidget* parent = nullptr);

    MyAppbar* appBar() const { return appBar_; }
    const QList<DeviceRow*>& rows() const { return rows_; }

private:
    void showDevices();

    DeviceListLogic& logic_;
    MyAppbar* appBar_;
    QVBoxLayout* column_;
    QWidget* card_ = nullptr;
    QList<DeviceRow*> rows_;
};
