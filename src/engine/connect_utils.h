#pragma once

#include "model/location_records.h"
#include "model/server_config_records.h"

#include <qcoro/qcorotask.h>
#include <QString>
#include <optional>

// The connection's inputs that outlive a screen: the user's chosen location, and the server
// configuration and routing rules of the last successful fetch with the core's configuration file
// built from them. Static operations, UI thread only.
class ConnectUtils {
public:
    // --- Location choice (connect_utils_locations.cpp) ---

    // The stored choice; absent means smart (nothing chosen). A stored text that is not a
    // location (hand-edited, or written by something else) also counts as smart.
    static std::optional<DropOffPointsResponseArray> getSelectedLocation();
    // Stores `location`, or smart when absent. False when the settings file was not written.
    static bool saveSelectedLocation(const std::optional<DropOffPointsResponseArray>& location);

    // --- Configuration and rules (connect_utils_config.cpp) ---

    // The configuration and the rules of the last successful fetch: set together, and dropped
    // together when the signed-in user's record goes (sign-out).
    static inline std::optional<PickUpPointConfigResponseData> cachedConfig;
    static inline std::optional<GroupRuleResponseData> cachedRules;

    // The public-IP record (the live one, else the last saved one), then the configuration and
    // the rules for its country ("CN" without one), fetched together. True when both arrived and
    // were cached; false, with the cache unchanged, when any of the three is missing (the failing
    // request has shown its toast).
    static QCoro::Task<bool> getConfigAndRules();

    // The plaintext of an answer encrypted with the signed-in user's key ("" without a user).
    static QString handleDecryptConfig(const QString& ciphertext);

    // Builds the core's configuration from the cache and the stored location choice and writes
    // it to the configuration file whole (a temporary file renamed into place). False when
    // nothing was written: the cache is empty, or the document could not be completed or written
    // (logged); the file then keeps its previous content and the core must not be started.
    static QCoro::Task<bool> handleConfig();
};
