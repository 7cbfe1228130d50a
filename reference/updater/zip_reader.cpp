/*
 * Reads a zip archive from its end: open() finds the end record in the file's tail, follows it to
 * the central directory and turns each header there into an Entry. extract() goes to an entry's
 * local header to find where its data starts, then streams the data to disk, copied or inflated by
 * zlib, and compares length and CRC-32 with the directory's values. Both share one file stream and
 * its size, so open() must have succeeded first and the entry must come from the same archive.
 */
#include "zip_reader.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace {

constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kDirectoryHeader = 0x02014b50;
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::size_t kEndOfDirectorySize = 22;
constexpr std::size_t kDirectoryHeaderSize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
// The comment's length is a 16-bit field, so the end record starts at most 22 + 65535 = 65557
// bytes before the end of the file.
constexpr std::size_t kMaxCommentSize = 0xffff;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kEncryptedFlag = 0x0001;
constexpr std::uint8_t kMadeOnUnix = 3;
// Octal, as in a Unix file mode: the mask keeps the file type and drops the permissions.
constexpr std::uint32_t kTypeMask = 0170000;
constexpr std::uint32_t kSymbolicLink = 0120000;

// Zip numbers are little-endian: the bytes 0x50 0x4b give 0x4b50. Putting them together byte by
// byte works at any alignment and on any host.
std::uint16_t u16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened before its shift, since a byte from 0x80 up shifted by 24 does not fit a
// signed int.
std::uint32_t u32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

bool ZipReader::Entry::isSymbolicLink() const {
    return unixMode && (*unixMode & kTypeMask) == kSymbolicLink;
}

// One execute bit is enough, be it the owner's, the group's or the others': 0755 & 0111 is not
// zero, 0644 & 0111 is.
bool ZipReader::Entry::isExecutable() const {
    return unixMode && (*unixMode & 0111) != 0;
}

bool ZipReader::readAt(std::uint64_t offset, void* buffer, std::size_t length) {
    // Subtracting after the first test cannot wrap, whereas offset + length could.
    if (offset > fileSize_ || length > fileSize_ - offset) {
        return false;
    }
    // A failed read leaves its error flags on the stream, and without this every later seek and
    // read would fail too.
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(offset));
    file_.read(static_cast<char*>(buffer), static_cast<std::streamsize>(length));
    return file_.good();
}

// A failure partway through the directory leaves the entries read so far in the list, so entries()
// counts only after a true result.
bool ZipReader::open(const std::filesystem::path& archive, std::string* error) {
    entries_.clear();
    file_.close();
    file_.open(archive, std::ios::binary);
    std::error_code sizeError;
    fileSize_ = std::filesystem::file_size(archive, sizeError);
    if (!file_ || sizeError) {
        *error = "cannot read the archive";
        return false;
    }
    // The end record is the last thing in the file, followed only by the archive's comment.
    const std::size_t tailSize = static_cast<std::size_t>(
        std::min<std::uint64_t>(fileSize_, kEndOfDirectorySize + kMaxCommentSize));
    std::vector<unsigned char> tail(tailSize);
    if (tailSize < kEndOfDirectorySize || !readAt(fileSize_ - tailSize, tail.data(), tailSize)) {
        *error = "not a zip archive";
        return false;
    }
    std::optional<std::size_t> end;
    // Searches backwards from the last place where a whole record fits. With a tail of 100 bytes
    // `at` runs from 78 down to 0; the test comes before the decrement, so the unsigned index ends
    // the loop at 0.
    for (std::size_t at = tailSize - kEndOfDirectorySize + 1; at-- > 0;) {
        if (u32(&tail[at]) == kEndOfDirectory) {
            end = at;
            break;
        }
    }
    if (!end) {
        *error = "not a zip archive";
        return false;
    }
    const unsigned char* record = &tail[*end];
    const std::uint16_t disk = u16(record + 4);
    const std::uint16_t directoryDisk = u16(record + 6);
    const std::uint16_t count = u16(record + 10);
    const std::uint32_t directorySize = u32(record + 12);
    const std::uint32_t directoryOffset = u32(record + 16);
    // The record holds the number of entries on this disk and in total; they differ only when the
    // archive is split.
    if (disk != 0 || directoryDisk != 0 || count != u16(record + 8)) {
        *error = "archives split over several disks are not supported";
        return false;
    }
    // A field with all bits set means that the real value is in a ZIP64 record.
    if (count == 0xffff || directorySize == 0xffffffff || directoryOffset == 0xffffffff) {
        *error = "ZIP64 archives are not supported";
        return false;
    }
    std::vector<unsigned char> directory(directorySize);
    if (!readAt(directoryOffset, directory.data(), directory.size())) {
        *error = "the central directory lies outside the archive";
        return false;
    }
    std::size_t at = 0;
    for (std::uint16_t i = 0; i < count; ++i) {
        // `at` never passes the end, because the previous turn checked its whole header, so the
        // subtraction cannot wrap.
        if (directory.size() - at < kDirectoryHeaderSize ||
            u32(&directory[at]) != kDirectoryHeader) {
            *error = "the central directory is damaged";
            return false;
        }
        const unsigned char* header = &directory[at];
        const std::size_t nameLength = u16(header + 28);
        const std::size_t extraLength = u16(header + 30);
        const std::size_t commentLength = u16(header + 32);
        // Three fields of varying length follow the fixed part: a name of 9 bytes without extra
        // field or comment makes 46 + 9 = 55.
        const std::size_t total = kDirectoryHeaderSize + nameLength + extraLength + commentLength;
        if (directory.size() - at < total) {
            *error = "the central directory is damaged";
            return false;
        }
        Entry entry;
        entry.name.assign(reinterpret_cast<const char*>(header + kDirectoryHeaderSize), nameLength);
        entry.method = u16(header + 10);
        entry.crc32 = u32(header + 16);
        entry.compressedSize = u32(header + 20);
        entry.size = u32(header + 24);
        entry.localHeaderOffset = u32(header + 42);
        // This byte names the system the entry was made on. For Unix, the upper half of the
        // external attributes holds the file mode.
        if ((header[5]) == kMadeOnUnix) {
            entry.unixMode = u32(header + 38) >> 16;
        }
        if (u16(header + 8) & kEncryptedFlag) {
            *error = "encrypted entry: " + entry.name;
            return false;
        }
        if (entry.method != kStored && entry.method != kDeflated) {
            *error = "unsupported compression of " + entry.name;
            return false;
        }
        if (entry.compressedSize == 0xffffffff || entry.size == 0xffffffff ||
            entry.localHeaderOffset == 0xffffffff) {
            *error = "ZIP64 archives are not supported";
            return false;
        }
        entries_.push_back(std::move(entry));
        at += total;
    }
    return true;
}

bool ZipReader::extract(const Entry& entry, const std::filesystem::path& target,
                        std::string* error) {
    std::array<unsigned char, kLocalHeaderSize> local{};
    if (!readAt(entry.localHeaderOffset, local.data(), local.size()) ||
        u32(local.data()) != kLocalHeader) {
        *error = "damaged entry: " + entry.name;
        return false;
    }
    // The local header has its own name and extra lengths, and its extra field may differ from the
    // directory's, so the directory's lengths would not do here.
    const std::uint64_t dataOffset =
        entry.localHeaderOffset + kLocalHeaderSize + u16(&local[26]) + u16(&local[28]);
    if (dataOffset > fileSize_ || entry.compressedSize > fileSize_ - dataOffset) {
        *error = "entry runs past the end of the archive: " + entry.name;
        return false;
    }
    // A failure after this point leaves an incomplete file at `target`, which the caller has to
    // discard.
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) {
        *error = "cannot write " + target.string();
        return false;
    }

    z_stream stream{};
    const bool deflated = entry.method == kDeflated;
    // Negative window bits select raw deflate data: zip entries carry no zlib header or checksum.
    if (deflated && inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        *error = "cannot start inflating " + entry.name;
        return false;
    }
    std::array<unsigned char, 64 * 1024> input{};
    std::array<unsigned char, 64 * 1024> output{};
    std::uint64_t remaining = entry.compressedSize;
    std::uint64_t written = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    bool ok = true;
    // An empty stored entry never enters the loop below, so it counts as ended from the start.
    bool ended = !deflated && remaining == 0;
    const auto emit = [&](const unsigned char* bytes, std::size_t length) {
        written += length;
        // Tested before writing, so data that inflates beyond the stated size stops the work
        // instead of filling the disk.
        if (written > entry.size) {
            return false;
        }
        crc = crc32(crc, bytes, static_cast<uInt>(length));
        out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(length));
        return out.good();
    };
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(dataOffset));
    while (ok && remaining > 0) {
        const std::size_t chunk =
            static_cast<std::size_t>(std::min<std::uint64_t>(remaining, input.size()));
        file_.read(reinterpret_cast<char*>(input.data()), static_cast<std::streamsize>(chunk));
        if (!file_.good()) {
            ok = false;
            break;
        }
        remaining -= chunk;
        if (!deflated) {
            ok = emit(input.data(), chunk);
            ended = remaining == 0;
            continue;
        }
        stream.next_in = input.data();
        stream.avail_in = static_cast<uInt>(chunk);
        while (ok && stream.avail_in > 0 && !ended) {
            stream.next_out = output.data();
            stream.avail_out = static_cast<uInt>(output.size());
            // One chunk of input can inflate to far more than the output buffer holds, so each
            // turn empties the buffer and goes on with the input left.
            const int result = inflate(&stream, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END) {
                ok = false;
                break;
            }
            ok = emit(output.data(), output.size() - stream.avail_out);
            ended = result == Z_STREAM_END;
        }
    }
    if (deflated) {
        // The loops are left by break and never by return, so zlib's memory is released after a
        // failure too.
        inflateEnd(&stream);
    }
    // Closing flushes the last bytes, so a full disk may show only now, through `!out` below.
    out.close();
    if (!ok || !ended || written != entry.size || crc != entry.crc32 || !out) {
        *error = "damaged entry: " + entry.name;
        return false;
    }
    return true;
}
