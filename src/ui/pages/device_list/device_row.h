#pragma once

#include "model/account_records.h"

#include <QWidget>
#include <functional>

class ElidedLabel;
class IconButton;
class QLabel;

// One device of the list: its name in bold, how long ago it signed in, and, for another device
// that can be removed, the red remove button.
class DeviceRow : public QWidget {
    Q_OBJECT
public:
    DeviceRow(const DeviceListResponseData& device, std::function<void()> onRemove,
              QWidget* parent = nullptr);

    QString name() const;
    QString loggedTime() const;
    // Null for this device and for one that cannot be removed.
    IconButton* removeButton() const { return remove_; }

private:
    ElidedLabel* name_;
    QLabel* loggedTime_;
    IconButton* remove_ = nullptr;
};
