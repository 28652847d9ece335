// orv-gallery: the controls of the library, one page per family.
//
//   orv-gallery                  shows the page; each control notification is printed to standard output
//                                as "notify <id> <code> <wParam>"; Escape closes it
//   orv-gallery --render F.png   renders the page headless into F.png and exits (the reference image)
//   --page NAME                  the page to show or render ("display" when not given)
//   --list-pages                 prints the name of every page, one a line, and exits
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "GalleryArt.h"
#include "GalleryDialog.h"
#include "GalleryPage.h"
#include "orv/Bitmap.h"
#include "orv/Display.h"
#include "orv/Manager.h"
#include "orv/MessageLoop.h"
#include "orv/ResourceCache.h"

namespace {

// Popup with clipping, as the program's dialogs, but hidden: ShowModal shows it, a render never does.
constexpr std::uint32_t kDialogStyle = 0x86000000;

int Usage() {
    std::fprintf(stderr, "usage: orv-gallery [--page NAME] [--render FILE.png] | --list-pages\n");
    return 2;
}

// TERM, INT and HUP end the modal loop like Escape does, so the picture folder is removed however the
// gallery is stopped. The signals are blocked before any thread exists and taken by one watcher thread,
// which can post to the loop where a signal handler could not.
class StopSignals {
public:
    StopSignals() {
        sigemptyset(&set_);
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set_, signal);
        pthread_sigmask(SIG_BLOCK, &set_, nullptr);
    }
    ~StopSignals() {
        if (!watcher_.joinable()) return;
        done_ = true;
        pthread_kill(watcher_.native_handle(), SIGTERM);
        watcher_.join();
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    void Watch(Orv::LoopRef loop) {
        watcher_ = std::thread([this, loop] {
            int signal = 0;
            sigwait(&set_, &signal);
            if (!done_) loop.PostQuit(0);
        });
    }

private:
    sigset_t set_;
    std::atomic<bool> done_{false};
    std::thread watcher_;
};

// Stops the video system however main is left.
struct VideoSession {
    bool started = false;
    ~VideoSession() {
        if (started) Orv::StopVideo();
    }
};

int Render(OrvGallery::GalleryPage& dialog, const std::string& file) {
    const Orv::CRect client = dialog.GetClientRect();
    Orv::Bitmap bitmap(client.Width(), client.Height());
    if (bitmap.IsNull()) {
        std::fprintf(stderr, "orv-gallery: no window to render\n");
        return 1;
    }
    dialog.GetPaintManager().Render(bitmap, client);
    if (!bitmap.WritePng(file)) {
        std::fprintf(stderr, "orv-gallery: cannot write %s\n", file.c_str());
        return 1;
    }
    return 0;
}

// The folder of the gallery itself, where the build puts the program folder's data.
Orv::CString ProgramFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return Orv::PathFromBytes(self.parent_path().string() + "/");
}

}  // namespace

int main(int argc, char** argv) {
    std::string renderTo;
    std::string page = "display";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--render") == 0 && i + 1 < argc && argv[i + 1][0]) {
            renderTo = argv[++i];
        } else if (std::strcmp(argv[i], "--page") == 0 && i + 1 < argc) {
            page = argv[++i];
        } else if (std::strcmp(argv[i], "--list-pages") == 0 && argc == 2) {
            for (const std::string& name : OrvGallery::PageNames()) std::printf("%s\n", name.c_str());
            return 0;
        } else {
            return Usage();
        }
    }
    const OrvGallery::PageFactory makePage = OrvGallery::FindPage(page);
    if (!makePage) {
        std::fprintf(stderr, "orv-gallery: there is no page \"%s\"\n", page.c_str());
        return 2;
    }
    const bool live = renderTo.empty();
    StopSignals stopSignals;
    // Rendering needs no display at all, and must not pick up whatever display happens to be around.
    if (!live) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);

    VideoSession video;
    std::string error;
    if (!Orv::StartVideo(error)) {
        std::fprintf(stderr, "orv-gallery: %s\n", error.c_str());
        return 1;
    }
    video.started = true;

    // The library's own faces, registered before the pictures are drawn, so every text of the gallery
    // (inside the pictures too) uses the same Open Sans whatever the machine has installed.
    for (unsigned font : {111u, 112u, 117u}) Orv::RegisterEmbeddedFont(font);
    Orv::Manager::SetSelectColor(OrvGallery::kAccent);
    Orv::Manager::SetFont(L"Open Sans", 13);

    const OrvGallery::ArtFolder art;
    if (!art.Ok()) {
        std::fprintf(stderr, "orv-gallery: %s\n", art.Error().c_str());
        return 1;
    }
    int result = 0;
    {
        const std::unique_ptr<OrvGallery::GalleryPage> page = makePage(live, live ? stdout : nullptr);
        OrvGallery::GalleryPage& dialog = *page;
        // Pages of skinned controls show the program's own skins, built beside the gallery.
        Orv::SetProgramFolderForTesting(dialog.UsesProgramSkins() ? ProgramFolder()
                                                                  : Orv::PathFromBytes(art.ProgramFolder()));
        const Orv::CRect rect(0, 0, OrvGallery::kWidth, OrvGallery::kHeight);
        if (dialog.Create({}, OrvGallery::kTitle, kDialogStyle, 0, rect).IsNull()) {
            std::fprintf(stderr, "orv-gallery: the window cannot be made\n");
            result = 1;
        } else if (!live) {
            result = Render(dialog, renderTo);
            dialog.DestroyWindow();
        } else {
            dialog.CenterWindow();
            dialog.PrintClickables(stdout);
            stopSignals.Watch(Orv::MessageLoop::Current().Ref());
            dialog.ShowModal();
        }
    }
    Orv::SetProgramFolderForTesting(L"");
    return result;
}
