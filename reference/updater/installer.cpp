/*
 * Unpacks an archive into a staging folder and then swaps its files into the client's folder by
 * renaming. unpack() hands swap() a list of relative paths, and the same relative path names a
 * file in the staging folder, the client's folder and the folder for replaced files. Nothing in
 * the client's folder is touched until the whole archive has been unpacked. Failures are written
 * to the log and come back as false.
 */
#include "installer.h"

#include "entry_path.h"
#include "zip_reader.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

// What one file of the swap did, so that it can be undone.
struct Step {
    fs::path relative;
    // Both flags are set only after their rename succeeded, so the undo reverses nothing that did
    // not happen.
    bool movedOld = false;
    bool placedNew = false;
};

// Gives a file mode 0755 or 0644, whatever other bits the archive held; does nothing on Windows.
void makeExecutable(const fs::path& file, bool executable) {
#ifdef _WIN32
    (void)file;
    (void)executable;
#else
    // Only the permission bits that make sense for a program file: never set-user-id and the like.
    const fs::perms perms = executable ? fs::perms::owner_all | fs::perms::group_read |
                                             fs::perms::group_exec | fs::perms::others_read |
                                             fs::perms::others_exec
                                       : fs::perms::owner_read | fs::perms::owner_write |
                                             fs::perms::group_read | fs::perms::others_read;
    std::error_code ignored;
    fs::permissions(file, perms, fs::perm_options::replace, ignored);
#endif
}

}  // namespace

// `log` is kept by reference and must outlive the installer. `workFolder` has to be on the same
// file system as the client's folder, since files move between them by rename.
Installer::Installer(fs::path clientFolder, fs::path workFolder, const UpdateLog& log)
    : clientFolder_(std::move(clientFolder)),
      staging_(workFolder / "unpacked"),
      replaced_(workFolder / "replaced"),
      log_(log) {}

void Installer::clearWorkFolders() {
    std::error_code ignored;
    fs::remove_all(staging_, ignored);
    fs::remove_all(replaced_, ignored);
}

bool Installer::install(const fs::path& archive) {
    // Files left by a run that broke off would otherwise mix with the new ones.
    clearWorkFolders();
    std::vector<fs::path> files;
    const bool installed = unpack(archive, &files) && swap(files);
    clearWorkFolders();
    return installed;
}

bool Installer::unpack(const fs::path& archive, std::vector<fs::path>* files) {
    ZipReader reader;
    std::string error;
    if (!reader.open(archive, &error)) {
        log_.write("archive refused: " + error);
        return false;
    }
    // Every entry is judged before anything is written.
    std::vector<fs::path> places;
    for (const ZipReader::Entry& entry : reader.entries()) {
        const auto place = safeEntryPath(entry.name);
        if (!place) {
            log_.write("archive refused: entry outside the client's folder: " + entry.name);
            return false;
        }
        // extract() writes plain files only, so a link would end up as a file holding the path it
        // points to.
        if (entry.isSymbolicLink()) {
            log_.write("archive refused: symbolic link: " + entry.name);
            return false;
        }
        // One place for each entry, in the same order: the loop below pairs places[i] with
        // entries()[i].
        places.push_back(*place);
    }
    for (std::size_t i = 0; i < places.size(); ++i) {
        const ZipReader::Entry& entry = reader.entries()[i];
        const fs::path target = staging_ / places[i];
        std::error_code failure;
        // An archive need not list a folder before the files in it, or at all, so each file's
        // parent is created here.
        fs::create_directories(entry.isFolder() ? target : target.parent_path(), failure);
        if (failure) {
            log_.write("unpack failed: " + failure.message() + ": " + entry.name);
            return false;
        }
        if (entry.isFolder()) {
            continue;
        }
        if (!reader.extract(entry, target, &error)) {
            log_.write("unpack failed: " + error);
            return false;
        }
        makeExecutable(target, entry.isExecutable());
        // Of two entries with the same place the later overwrites the staged file, and the path is
        // listed once. Listed twice, it would make swap() move the new file over the old one set
        // aside and then find nothing staged.
        if (std::find(files->begin(), files->end(), places[i]) == files->end()) {
            files->push_back(places[i]);
        }
    }
    if (files->empty()) {
        log_.write("archive refused: it holds no files");
        return false;
    }
    return true;
}

bool Installer::swap(const std::vector<fs::path>& files) {
    std::vector<Step> steps;
    std::string failure;
    for (const fs::path& relative : files) {
        // Recorded before anything moves, so that the undo also covers a file that fails halfway.
        Step& step = steps.emplace_back(Step{relative});
        const fs::path target = clientFolder_ / relative;
        const fs::path aside = replaced_ / relative;
        std::error_code error;
        // Looks at a link itself and not at what it points to, so a link in the client's folder is
        // moved aside like a file.
        const fs::file_status status = fs::symlink_status(target, error);
        if (fs::is_directory(status)) {
            failure = "a folder stands where a file goes: " + relative.string();
            break;
        }
        if (fs::exists(status)) {
            fs::create_directories(aside.parent_path(), error);
            if (!error) {
                fs::rename(target, aside, error);
            }
            if (error) {
                failure = "cannot move aside " + relative.string() + ": " + error.message();
                break;
            }
            step.movedOld = true;
        }
        fs::create_directories(target.parent_path(), error);
        if (!error) {
            fs::rename(staging_ / relative, target, error);
        }
        if (error) {
            failure = "cannot put in place " + relative.string() + ": " + error.message();
            break;
        }
        step.placedNew = true;
    }
    if (failure.empty()) {
        log_.write("installed " + std::to_string(files.size()) + " files");
        return true;
    }
    log_.write("install failed, putting the old files back: " + failure);
    // Goes back from the last file touched. A step with movedOld but not placedNew is the one that
    // failed between its two renames: there is no new file to remove, only the old one to return.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        const fs::path target = clientFolder_ / step->relative;
        std::error_code error;
        if (step->placedNew) {
            fs::remove(target, error);
        }
        if (step->movedOld) {
            fs::rename(replaced_ / step->relative, target, error);
            if (error) {
                log_.write("cannot put back " + step->relative.string() + ": " + error.message());
            }
        }
    }
    return false;
}
