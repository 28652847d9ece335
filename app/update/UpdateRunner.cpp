/*
 * Runs one update from version text to installer. It derives the names and makes a private folder,
 * then downloads the package and its signature and verifies them. It unpacks the archive and
 * either hands the first known starter over (driver) or runs it (firmware). FolderGuard removes
 * the folder on every return, except after a driver package was handed over; the next update's
 * RemoveEarlierFolders clears that one. Each step that fails returns its own UpdateProblem and
 * ends the run.
 */
#include "update/UpdateRunner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace vantrel::update {

namespace {

namespace fs = std::filesystem;

using Problem = UpdateProblem::Kind;

UpdateOutcome Failure(UpdateProblem problem) {
    return {UpdateOutcome::Kind::Failed, std::move(problem), 0};
}

// A folder only this user can enter, made anew for one update; empty with `error` set when none could be.
std::string MakePrivateFolder(const std::string& dataFolder, int& error) {
    // mkdir accepts an existing temp folder, which the lstat check then has to pass.
    const std::string temp = dataFolder + "/temp";
    error = 0;
    if (mkdir(temp.c_str(), 0700) != 0 && errno != EEXIST) error = errno;
    struct stat st {};
    // Someone else's folder, or a link where ours should be, is not used.
    if (error == 0 && (lstat(temp.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()))
        error = EPERM;
    // mkdtemp replaces the Xs in place and creates a new folder with mode 0700, never reusing one
    // that exists.
    std::string pattern = temp + "/update-XXXXXX";
    if (error == 0 && !mkdtemp(pattern.data())) error = errno;
    return error == 0 ? pattern : std::string();
}

// What an earlier update left for its installer; by now it has been read.
void RemoveEarlierFolders(const std::string& dataFolder, const std::string& keep) {
    std::error_code error;
    // Errors land in `error` and are ignored, so a missing temp folder simply yields no entries;
    // entries that are links are left alone.
    for (const auto& entry : fs::directory_iterator(dataFolder + "/temp", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("update-", 0) == 0 && entry.path().string() != keep && !entry.is_symlink(error))
            fs::remove_all(entry.path(), error);
    }
}

// Removes the folder and everything in it on destruction; Keep clears the path, so nothing is
// removed.
class FolderGuard {
public:
    explicit FolderGuard(std::string folder) : folder_(std::move(folder)) {}
    ~FolderGuard() {
        if (!folder_.empty()) {
            std::error_code ignored;
            fs::remove_all(folder_, ignored);
        }
    }
    FolderGuard(const FolderGuard&) = delete;
    FolderGuard& operator=(const FolderGuard&) = delete;
    void Keep() { folder_.clear(); }

private:
    std::string folder_;
};

}  // namespace

UpdateOutcome RunUpdate(PackageKind kind, const UpdateSetup& setup, UpdateStarter& starter,
                        PackageDownloader& downloader, const PackageDownloader::Progress& progress,
                        std::stop_token stop, const std::function<void()>& beforeTool) {
    const PackageNames names = NamesFor(kind, setup.version);
    if (names.archive.empty()) return Failure({Problem::NotVersion, setup.version});
    if (setup.baseUrl.empty()) return Failure({Problem::NoAddress, {}});
    int folderError = 0;
    const std::string folder = MakePrivateFolder(setup.dataFolder, folderError);
    if (folder.empty()) return Failure({Problem::NotSaved, std::strerror(folderError)});
    // Runs only after the new folder exists, so that folder can be named as the one to keep.
    RemoveEarlierFolders(setup.dataFolder, folder);
    FolderGuard guard(folder);

    const std::string address = PackageAddress(setup.baseUrl, names.archive);
    const std::string archive = folder + "/" + names.archive;
    const std::string signature = archive + ".sig";
    DownloadResult got = downloader.Download(address, archive, progress, stop, setup.download);
    // The signature is fetched only after the package completed, from the same address plus
    // ".sig", without progress reports, into archive.sig beside it.
    if (got.outcome == DownloadResult::Outcome::Complete)
        got = downloader.Download(address + ".sig", signature, {}, stop, setup.download);
    // A cancel during either download is returned as Cancelled, not as a failure.
    if (got.outcome == DownloadResult::Outcome::Cancelled) return {UpdateOutcome::Kind::Cancelled, {}, 0};
    if (!got.Complete()) return Failure(got.problem);
    if (!VerifyPackage(archive, signature, setup.key)) return Failure({Problem::NotSigned, {}});

    const std::string unpacked = folder + "/unpacked";
    if (mkdir(unpacked.c_str(), 0700) != 0) return Failure({Problem::NotUnpacked, std::strerror(errno)});
    const UnzipResult unzip = UnzipAll(archive, unpacked, setup.limits);
    if (!unzip.ok) return Failure(unzip.problem);
    // Picks the first name, in starters order, that was unpacked, so for the driver the .deb wins
    // when an installer name is present too.
    const auto found = std::find_first_of(names.starters.begin(), names.starters.end(), unzip.files.begin(),
                                          unzip.files.end());
    // The detail names the first expected starter.
    if (found == names.starters.end()) return Failure({Problem::NoStarter, names.starters.front()});
    const std::string file = unpacked + "/" + *found;
    // A last check for a cancel before anything is started.
    if (stop.stop_requested() || !downloader.keepGoing) return {UpdateOutcome::Kind::Cancelled, {}, 0};

    if (kind == PackageKind::Driver) {
        // A .deb is handed over as it is; other driver starters are made executable, and a failed
        // chmod is not checked here.
        if (!found->ends_with(".deb")) chmod(file.c_str(), 0700);
        if (!starter.HandOver(file)) return Failure({Problem::NotHandedOver, {}});
        // The installer still needs these files after this returns, so the folder stays.
        guard.Keep();
        return {UpdateOutcome::Kind::HandedOver, {}, 0};
    }
    if (chmod(file.c_str(), 0700) != 0) return Failure({Problem::ToolNotStarted, {}});
    // beforeTool runs on this thread, right before the tool starts.
    if (beforeTool) beforeTool();
    const int code = starter.RunTool(file);
    // A negative code means the tool did not start; any other value is the tool's own result,
    // returned with ToolFinished.
    if (code < 0) return Failure({Problem::ToolNotStarted, {}});
    return {UpdateOutcome::Kind::ToolFinished, {}, code};
}

UpdateOutcome UpdateDriver(const UpdateSetup& setup, UpdateStarter& starter, PackageDownloader& downloader,
                           const PackageDownloader::Progress& progress, std::stop_token stop) {
    return RunUpdate(PackageKind::Driver, setup, starter, downloader, progress, std::move(stop));
}

UpdateOutcome UpdateFirmware(const UpdateSetup& setup, UpdateStarter& starter, PackageDownloader& downloader,
                             const PackageDownloader::Progress& progress, std::stop_token stop,
                             const std::function<void()>& beforeTool) {
    return RunUpdate(PackageKind::Firmware, setup, starter, downloader, progress, std::move(stop),
                     beforeTool);
}

}  // namespace vantrel::update
