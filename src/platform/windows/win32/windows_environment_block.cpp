/*
 * Builds a child's environment block: copies this process's variables into a list, applies the
 * overrides, sorts by name and joins the entries with nulls. Only the copies change.
 */
#include "platform/windows/win32/windows_environment_block.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace {

// "PATH=x" gives "PATH" and "=C:=C:\dir" gives "=C:". An entry without a separator is all name.
std::wstring_view nameOf(std::wstring_view entry) {
    // Names may begin with "=" (the per-drive current folders "=C:=C:\..."), so the separator
    // is searched from the second character on.
    const size_t separator = entry.find(L'=', 1);
    return entry.substr(0, separator == std::wstring_view::npos ? entry.size() : separator);
}

// Returns a CSTR_* constant, not a negative, zero or positive number, so callers must compare with
// those constants.
int compareNames(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE);
}

std::vector<std::wstring> currentEntries() {
    std::vector<std::wstring> entries;
    wchar_t* const strings = GetEnvironmentStringsW();
    if (!strings) {
        return entries;
    }
    // Entries lie end to end and an empty one ends the list. "A=1" has three characters, so the
    // next entry starts four further on.
    for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1) {
        entries.emplace_back(entry);
    }
    FreeEnvironmentStringsW(strings);
    return entries;
}

}  // namespace

std::wstring WindowsEnvironmentBlock::withOverrides(
    const std::map<std::wstring, std::wstring>& overrides) {
    std::vector<std::wstring> entries = currentEntries();
    for (const auto& [name, value] : overrides) {
        // Removing first keeps each overridden name single: an override "PATH" also drops an
        // inherited "Path".
        std::erase_if(entries, [&](const std::wstring& entry) {
            return compareNames(nameOf(entry), name) == CSTR_EQUAL;
        });
        entries.push_back(name + L"=" + value);
    }
    std::sort(entries.begin(), entries.end(), [](const std::wstring& a, const std::wstring& b) {
        return compareNames(nameOf(a), nameOf(b)) == CSTR_LESS_THAN;
    });

    std::wstring block;
    for (const std::wstring& entry : entries) {
        block += entry;
        block.push_back(L'\0');
    }
    block.push_back(L'\0');
    return block;
}
