#pragma once

#include "base/observable.h"
#include "model/location_records.h"

#include <QObject>
#include <optional>
#include <vector>

// The location list screen's state.
class LocationListState : public QObject {
    Q_OBJECT
public:
    // The row ticked on the screen; absent means smart.
    Observable<std::optional<DropOffPointsResponseArray>> selected;
    Observable<bool> isFavoriteExpanded{false};
    Observable<bool> isAllExpanded{false};
    // Every location, in the service's order.
    Observable<std::vector<DropOffPointsResponseArray>> allLocations;
    // The smart row, then the favourite locations in the service's order.
    Observable<std::vector<DropOffPointsResponseArray>> favoriteOffList;
};
