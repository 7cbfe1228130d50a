#pragma once

#include <map>
#include <string>

// The environment block for a child process: the client's own environment with some variables
// set to other values, leaving the client's environment unchanged.
class WindowsEnvironmentBlock {
public:
    // Entries of `overrides` replace variables of the same name (letter case ignored, as
    // Windows does) or are added. The block is sorted by name as CreateProcess expects.
    static std::wstring withOverrides(const std::map<std::wstring, std::wstring>& overrides);
};
