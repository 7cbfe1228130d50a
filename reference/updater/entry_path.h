#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The place inside the client's folder where an archive entry goes, relative to that folder.
// Empty for a name that would land anywhere else or that no system can store as it is: an
// absolute path, a drive or device name, a ".." part, a backslash (a folder separator on
// Windows), a control character or an empty name.
std::optional<std::filesystem::path> safeEntryPath(const std::string& name);
