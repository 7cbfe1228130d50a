/*
 * Rebuilds an archive entry's name part by part as a relative path, dropping empty and "." parts,
 * so that "a//./b/" becomes "a/b".
 */
#include "entry_path.h"

#include <algorithm>

std::optional<std::filesystem::path> safeEntryPath(const std::string& name) {
    if (name.empty() || name.front() == '/') {
        return std::nullopt;
    }
    // The cast keeps UTF-8 bytes from 0x80 up, negative where char is signed, from counting as
    // control characters.
    const bool unsafeCharacter = std::any_of(name.begin(), name.end(), [](char c) {
        return c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20;
    });
    if (unsafeCharacter) {
        return std::nullopt;
    }
    std::filesystem::path relative;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part == "..") {
            return std::nullopt;
        }
        if (!part.empty() && part != ".") {
            // char8_t makes the path take the bytes as UTF-8 instead of the system's own encoding.
            relative /= std::filesystem::path(
                std::u8string(reinterpret_cast<const char8_t*>(part.data()), part.size()));
        }
        start = end + 1;
    }
    if (relative.empty()) {
        return std::nullopt;
    }
    return relative;
}
