#pragma once

#include <QString>

// The kind of the current network connection for analytics events: "none", "ethernet",
// "mobile", "wifi", "bluetooth", "other", or "unknown" without a connectivity backend.
QString networkEnvironment();
