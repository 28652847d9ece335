#pragma once

#include <functional>
#include <stop_token>
#include <string>

#include "update/PackageDownloader.h"
#include "update/PackageNames.h"
#include "update/PackageSignature.h"
#include "update/UnzipAll.h"
#include "update/UpdateProblem.h"
#include "update/UpdateStarter.h"

namespace vantrel::update {

struct UpdateSetup {
    // The server folder the packages are in (config.xml's upgrade address).
    std::string baseUrl;
    std::string version;
    // The user data folder; packages are fetched into a private folder under its temp/.
    std::string dataFolder;
    PublicKey key = ReleaseKey();
    DownloadOptions download;
    UnzipLimits limits;
};

struct UpdateOutcome {
    enum class Kind {
        // A new version of the program went to the desktop's installer: the program may end now.
        HandedOver,
        // The firmware tool ran and ended; the program goes on.
        ToolFinished,
        Cancelled,
        Failed,
    };
    Kind kind = Kind::Failed;
    // On failure what went wrong.
    UpdateProblem problem;
    int toolExitCode = 0;
};

// Fetches the package of `kind` and starts what it brings: download of the archive and its signature
// (ADDRESS.sig) into a new private folder, the signature checked against the key, the archive unpacked
// into a new empty folder, then the Debian package handed over or the firmware tool run
// (`beforeTool` first, so the tool can have the mouse). Any failure starts nothing and removes what was
// fetched; only a handed-over package stays, for the installer to read.
//
// Threads: the device worker's; returns soon once `stop` is requested or the downloader's keepGoing is
// cleared.
UpdateOutcome RunUpdate(PackageKind kind, const UpdateSetup& setup, UpdateStarter& starter,
                        PackageDownloader& downloader, const PackageDownloader::Progress& progress,
                        std::stop_token stop, const std::function<void()>& beforeTool = {});

// Task 21: the driver package, a new version of this program.
UpdateOutcome UpdateDriver(const UpdateSetup& setup, UpdateStarter& starter, PackageDownloader& downloader,
                           const PackageDownloader::Progress& progress, std::stop_token stop);
// Task 22: the firmware update tool, run once `beforeTool` has released the mouse.
UpdateOutcome UpdateFirmware(const UpdateSetup& setup, UpdateStarter& starter, PackageDownloader& downloader,
                             const PackageDownloader::Progress& progress, std::stop_token stop,
                             const std::function<void()>& beforeTool = {});

}  // namespace vantrel::update
