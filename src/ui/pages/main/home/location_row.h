#pragma once

#include "model/location_records.h"
#include "ui/components/custom_inkwell.h"

#include <optional>

class QHBoxLayout;
class QLabel;

// The home screen's row of the chosen location: its flag and country, or the smart picture and
// "Smart Mode" when the service chooses; an arrow says that it leads to the list.
class LocationRow : public CustomInkwell {
    Q_OBJECT
public:
    explicit LocationRow(AsyncAction onTap, QWidget* parent = nullptr);

    void setLocation(const std::optional<DropOffPointsResponseArray>& location);
    QString text() const;
    QWidget* icon() const { return icon_; }

private:
    void showTexts();

    QHBoxLayout* layout_;
    QWidget* icon_ = nullptr;
    QLabel* name_;
    std::optional<DropOffPointsResponseArray> location_;
};
