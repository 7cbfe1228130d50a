// A stand-in for the client in the updater's tests: when started it copies "version.txt" beside
// it to "started" beside it and ends, so a test can tell which tree was started.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <vector>

int main() {
    std::vector<wchar_t> buffer(32768);
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    const std::filesystem::path folder =
        std::filesystem::path(std::wstring(buffer.data(), length)).parent_path();
    {
        std::ifstream version(folder / "version.txt");
        std::ofstream(folder / "started.tmp") << version.rdbuf();
    }
    // Appears whole: a test that sees the file reads all of it.
    std::filesystem::rename(folder / "started.tmp", folder / "started");
    return 0;
}
