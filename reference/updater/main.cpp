// The updater: started by the client with the folder of the downloaded archive and the archive
// itself, it waits for the client to end, installs the archive over the client's folder and
// starts the client again. Its log is "update.log" beside the archive.
//
//   NuvroUpdate <client folder>/new_version <client folder>/new_version/new_version.zip
//
// Exit codes: 0 installed, 1 not installed (the old client is left as it was), 2 bad arguments.
#include "client_program.h"
#include "installer.h"
#include "update_log.h"

#include <vector>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>
#endif

namespace fs = std::filesystem;

namespace {

// How long the client may take to end after it started the updater.
constexpr std::chrono::seconds kClientEndLimit{60};

std::vector<fs::path> arguments(int argc, char** argv) {
    std::vector<fs::path> paths;
#ifdef _WIN32
    (void)argc;
    (void)argv;
    // The wide command line: folder names outside the system's code page survive.
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; wide && i < count; ++i) {
        paths.emplace_back(wide[i]);
    }
    LocalFree(wide);
#else
    for (int i = 1; i < argc; ++i) {
        paths.emplace_back(argv[i]);
    }
#endif
    return paths;
}

fs::path normalFolder(const fs::path& path) {
    fs::path normal = fs::absolute(path).lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

// The client finds its updater in the folder "update"; the client moved it aside before starting
// this program and removes the aside copy at its next start. Without a copy back in place, the
// next update would find no updater.
void keepUpdaterFolder(const fs::path& clientFolder, const UpdateLog& log) {
    const fs::path updaterFolder = clientFolder / "update";
    std::error_code error;
    if (fs::exists(updaterFolder, error)) {
        return;
    }
    fs::copy(ClientProgram::ownExecutable().parent_path(), updaterFolder,
             fs::copy_options::recursive, error);
    if (error) {
        log.write("cannot put the updater back in place: " + error.message());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<fs::path> paths = arguments(argc, argv);
    if (paths.size() != 2) {
        return 2;
    }
    const fs::path zipFolder = normalFolder(paths[0]);
    const fs::path archive = fs::absolute(paths[1]).lexically_normal();
    const fs::path clientFolder = zipFolder.parent_path();
    const UpdateLog log(zipFolder / "update.log");
    const fs::path client = ClientProgram::executableIn(clientFolder);
    log.write("update of " + clientFolder.string() + " from " + archive.string());

    if (!ClientProgram::waitUntilEnded(client, kClientEndLimit)) {
        log.write("the client is still running; nothing installed");
        keepUpdaterFolder(clientFolder, log);
        return 1;
    }
    const bool installed = Installer(clientFolder, zipFolder, log).install(archive);
    if (installed) {
        std::error_code ignored;
        fs::remove(archive, ignored);
    } else {
        log.write("the old client is left as it was");
    }
    keepUpdaterFolder(clientFolder, log);

    std::string error;
    if (ClientProgram::start(client, &error)) {
        log.write("client started");
    } else {
        log.write("cannot start the client: " + error);
    }
    return installed ? 0 : 1;
}
