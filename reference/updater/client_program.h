#pragma once

#include <chrono>
#include <filesystem>
#include <string>

// The client program that the updater replaces: whether it still runs, and starting it again.
namespace ClientProgram {

// The client's executable in its folder.
std::filesystem::path executableIn(const std::filesystem::path& folder);

// Waits until no process runs `executable`; false when one still does after `limit`.
bool waitUntilEnded(const std::filesystem::path& executable, std::chrono::milliseconds limit);

// Starts `executable` as a program of its own that goes on after the updater ends.
bool start(const std::filesystem::path& executable, std::string* error);

// The updater's own executable.
std::filesystem::path ownExecutable();

}  // namespace ClientProgram
