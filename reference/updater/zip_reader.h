#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

// Reads a zip archive: its central directory and the contents of its entries, stored or
// deflated. Archives split over several disks, ZIP64 archives and encrypted entries are refused.
// Every failure is reported as text; nothing is thrown.
class ZipReader {
public:
    struct Entry {
        std::string name;  // as stored: '/' between folders, a trailing '/' for a folder
        std::uint16_t method = 0;
        std::uint32_t crc32 = 0;
        std::uint64_t compressedSize = 0;
        std::uint64_t size = 0;
        std::uint64_t localHeaderOffset = 0;
        // The permission and type bits of the entry when it was made on a Unix system.
        std::optional<std::uint32_t> unixMode;

        bool isFolder() const { return !name.empty() && name.back() == '/'; }
        bool isSymbolicLink() const;
        bool isExecutable() const;
    };

    // Reads the central directory; false with `error` set when the file is not an archive this
    // reader can unpack.
    bool open(const std::filesystem::path& archive, std::string* error);
    const std::vector<Entry>& entries() const { return entries_; }

    // Writes the content of `entry` to `target`, checking its length and CRC-32.
    bool extract(const Entry& entry, const std::filesystem::path& target, std::string* error);

private:
    bool readAt(std::uint64_t offset, void* buffer, std::size_t length);

    std::ifstream file_;
    std::uint64_t fileSize_ = 0;
    std::vector<Entry> entries_;
};
