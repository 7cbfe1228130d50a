// NuvroUpdate.exe under Wine: a client folder with the stand-in client as nuvro.exe, the updater
// run from the backup folder as the client leaves it, and archives written here (stored entries).
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <zlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// `name` goes into the archive unchecked, so a test can also write paths that a normal zip tool
// would refuse.
struct Entry {
    std::string name;
    std::string bytes;
};

// Low byte first, as the zip format wants it: 0x1234 becomes the bytes 34 12.
void put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>(value >> 8);
}

// The low half goes first too, so 0x04034b50 becomes 50 4b 03 04, the "PK" mark at the start of a
// zip entry.
void put32(std::string& out, std::uint32_t value) {
    put16(out, static_cast<std::uint16_t>(value & 0xffff));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

// A zip archive with the entries stored as they are.
std::string zipOf(const std::vector<Entry>& entries) {
    // `out` takes the local headers with their data while `directory` collects the matching
    // central records, which must follow after the last entry.
    std::string out;
    std::string directory;
    for (const Entry& entry : entries) {
        const auto crc =
            static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(entry.bytes.data()),
                                             static_cast<uInt>(entry.bytes.size())));
        const auto size = static_cast<std::uint32_t>(entry.bytes.size());
        const auto nameLength = static_cast<std::uint16_t>(entry.name.size());
        // Taken before anything of this entry is written, since the central record must point at
        // the local header. A header has 30 bytes plus the name, so after "version.txt" with the
        // content "new" the next entry starts at 30 + 11 + 3 = 44.
        const auto offset = static_cast<std::uint32_t>(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0);
        put16(out, 0);
        put32(out, 0);
        put32(out, crc);
        // Stored data has the same packed and unpacked size, so the value is written twice.
        put32(out, size);
        put32(out, size);
        put16(out, nameLength);
        put16(out, 0);
        out += entry.name + entry.bytes;
        // The central record repeats checksum, sizes and name; a reader that goes by the directory
        // finds the entry through the offset at its end.
        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        put16(directory, nameLength);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += entry.name;
    }
    // Read before the directory is appended, because the end record needs the position where the
    // directory starts.
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // Entries on this disk, then entries in total; the archive has one disk, so they are equal.
    put16(out, static_cast<std::uint16_t>(entries.size()));
    put16(out, static_cast<std::uint16_t>(entries.size()));
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates the parent folders first. The temporary stream closes at the end of the statement, so
// the file is complete before a process that reads it starts.
void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One level below the temporary folder, so an entry that climbs out with a single ".."
        // would still land inside `folder_` and be deleted with it.
        client_ = folder_.path() / "client";
        fs::create_directories(client_ / "updateBackup");
        fs::copy_file(binDirectory() / "nuvro_test_client.exe", client_ / "nuvro.exe");
        // Only "updateBackup" gets the updater here; an "update" folder seen after a run was made
        // by that run.
        fs::copy_file(binDirectory() / "update" / "NuvroUpdate.exe",
                      client_ / "updateBackup" / "NuvroUpdate.exe");
        // The started client copies this text to "started", which shows whether the old or the new
        // tree was launched.
        writeText(client_ / "version.txt", "old");
        // User data that no test archive contains, so an install must keep it.
        writeText(client_ / "data/app/assets/.config/nuvro/userInfo.json", "alice");
    }

    // Runs the updater as the client starts it: both paths in double quotes.
    DWORD runUpdater(const std::vector<Entry>& entries) {
        writeText(client_ / "new_version" / "new_version.zip", zipOf(entries));
        std::wstring commandLine = L"\"" +
                                   (client_ / "updateBackup" / "NuvroUpdate.exe").wstring() +
                                   L"\" \"" + (client_ / "new_version").wstring() + L"\" \"" +
                                   (client_ / "new_version" / "new_version.zip").wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        // CreateProcessW may write into the command line, so it gets the string's own buffer
        // rather than a constant.
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &process)) {
            // 1000 here and 1001 below lie outside the 0 and 1 that the tests expect, so a failure
            // of the test's own calls is not taken for an answer of the updater.
            return 1000;
        }
        // If the updater still runs after 60 seconds, the exit code read below is STILL_ACTIVE
        // (259), which fails the test as well.
        WaitForSingleObject(process.hProcess, 60000);
        DWORD exitCode = 1001;
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return exitCode;
    }

    // What the client that was started again found in its version file.
    std::string startedVersion() {
        // The updater may end before the client has written its file, so this polls for up to 600
        // * 100 ms = 60 seconds. Without the file the result is "".
        for (int i = 0; i < 600 && !fs::exists(client_ / "started"); ++i) {
            Sleep(100);
        }
        return readText(client_ / "started");
    }

    std::string updaterLog() { return readText(client_ / "new_version" / "update.log"); }

    TempFolder folder_;
    fs::path client_;
};

}  // namespace

TEST_F(UpdaterTest, InstallsTheArchiveAndStartsTheNewClient) {
    // The new nuvro.exe has the same bytes as the old one, so it can run and report; only
    // version.txt tells the two trees apart.
    const std::string newClient = readText(binDirectory() / "nuvro_test_client.exe");
    EXPECT_EQ(runUpdater({{"nuvro.exe", newClient},
                          {"version.txt", "new"},
                          {"update/NuvroUpdate.exe", "next updater"},
                          {"data/app/assets/.config/nuvro/nuvro-core-windows-amd64.exe", "core"}}),
              0u)
        << updaterLog();
    // Waits for the restarted client, so the checks below look at the folder after the install.
    EXPECT_EQ(startedVersion(), "new");
    EXPECT_EQ(readText(client_ / "update" / "NuvroUpdate.exe"), "next updater");
    EXPECT_EQ(readText(client_ / "data/app/assets/.config/nuvro/userInfo.json"), "alice");
    EXPECT_FALSE(fs::exists(client_ / "new_version" / "new_version.zip"));
    EXPECT_FALSE(fs::exists(client_ / "new_version" / "unpacked"));
}

// Takes the folder and the helpers from `UpdaterTest` and adds the entry name as parameter.
class RefusedArchiveTest : public UpdaterTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(RefusedArchiveTest, LeavesTheOldClientAndStartsIt) {
    // The harmless version.txt comes before the refused entry, so the checks also show that no
    // part of a refused archive is installed.
    EXPECT_EQ(runUpdater({{"version.txt", "new"}, {GetParam(), "evil"}}), 1u) << updaterLog();
    EXPECT_EQ(startedVersion(), "old");
    EXPECT_EQ(readText(client_ / "version.txt"), "old");
    EXPECT_NE(updaterLog().find("outside the client's folder"), std::string::npos) << updaterLog();
    EXPECT_FALSE(fs::exists(folder_.path() / "evil"));
    EXPECT_FALSE(fs::exists("C:/nuvro-evil"));
    // The updater stays available for the next update.
    EXPECT_TRUE(fs::exists(client_ / "update" / "NuvroUpdate.exe"));
}

// Ways to leave the client's folder: up with either kind of slash, an absolute drive path, a path
// that starts inside but resolves to "../evil", and a network share.
INSTANTIATE_TEST_SUITE_P(Entries, RefusedArchiveTest,
                         ::testing::Values("../evil", "..\\evil", "C:/nuvro-evil",
                                           "data/../../evil", "\\\\server\\share\\evil"));
