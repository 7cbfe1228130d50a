#pragma once

#include "model/location_records.h"

#include <optional>

// The connection's inputs that outlive a screen: the user's chosen location and the
// configuration and rules of the last successful fetch. Static operations, UI thread only.
class ConnectUtils {
public:
    // --- Location choice ---

    // The stored choice; absent means smart (nothing chosen). A stored text that is not a
    // location (hand-edited, or written by something else) also counts as smart.
    static std::optional<DropOffPointsResponseArray> getSelectedLocation();
    // Stores `location`, or smart when absent. False when the settings file was not written.
    static bool saveSelectedLocation(const std::optional<DropOffPointsResponseArray>& location);
};
