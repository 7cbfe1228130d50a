#pragma once

#include "update_log.h"

#include <filesystem>
#include <string>
#include <vector>

// Puts the files of an update archive into the client's folder without ever leaving a half
// installed client: the archive is unpacked beside the client first (every entry checked before
// anything is written), then each file takes the place of the old one, which is kept aside until
// all are in place. A failure at any point puts every old file back. Files of the client's folder
// that the archive does not hold (the user's settings, session and logs) stay as they are.
class Installer {
public:
    Installer(std::filesystem::path clientFolder, std::filesystem::path workFolder,
              const UpdateLog& log);

    // True when the archive's files are in place; false leaves the client as it was.
    bool install(const std::filesystem::path& archive);

private:
    bool unpack(const std::filesystem::path& archive, std::vector<std::filesystem::path>* files);
    bool swap(const std::vector<std::filesystem::path>& files);
    void clearWorkFolders();

    std::filesystem::path clientFolder_;
    std::filesystem::path staging_;
    std::filesystem::path replaced_;
    const UpdateLog& log_;
};
