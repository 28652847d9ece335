#include "ui/WindowTour.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "orv/Bitmap.h"
#include "orv/MTabCtrl.h"
#include "ui/ControlIds.h"
#include "ui/DeviceMainDlg.h"

namespace vantrel {

namespace {

// The pages of the connected mouse in the column's order, then the home page with its device list (which
// puts the column away), then the settings page. -1: not a tab.
struct TourStep {
    const char* name;
    int tab;
};
constexpr TourStep kSteps[] = {{"buttons", 1},     {"dpi", 2},  {"lighting", 3}, {"macros", 4},
                               {"performance", 5}, {"home", 0}, {"settings", -1}};
constexpr int kStepCount = int(std::size(kSteps));

}  // namespace

WindowTour::WindowTour(DeviceMainDlg& window, Orv::LoopRef loop, std::string folder)
    : window_(window), loop_(std::move(loop)), folder_(std::move(folder)) {
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
    pacing_ = std::jthread([this](std::stop_token stop) {
        using namespace std::chrono_literals;
        // Until the stand-in's mouse is connected and its profile shown, up to 15 s (the window's thread
        // looks).
        for (int waited = 0; waited < 150 && !stop.stop_requested() && !connected_; ++waited) {
            loop_.PostTask([this] { connected_ = window_.DeviceConnected() && window_.PagesLoaded(); });
            std::this_thread::sleep_for(100ms);
        }
        // A moment for the first pages to settle after the mouse came.
        std::this_thread::sleep_for(500ms);
        for (int step = 0; step <= kStepCount && !stop.stop_requested(); ++step) {
            loop_.PostTask([this, step] { Step(step); });
            std::this_thread::sleep_for(700ms);
        }
    });
}

WindowTour::~WindowTour() {
    pacing_.request_stop();
}

std::string WindowTour::FileFor(const std::string& step) const {
    return folder_ + "/" + step + ".png";
}

void WindowTour::Step(int index) {
    if (index >= kStepCount) {
        std::printf("%s\n", folder_.c_str());
        std::fflush(stdout);
        loop_.PostQuit(0);
        return;
    }
    auto* tabs = dynamic_cast<Orv::MTabCtrl*>(window_.GetPaintManager().GetControl(ids::kTabs));
    const TourStep& tour = kSteps[index];
    const std::string step = tour.name;
    if (tour.tab < 0)
        window_.ShowSettingsPage();
    else if (tabs)
        tabs->SetSelectItem(tour.tab);
    const Orv::CRect client = window_.GetClientRect();
    Orv::Bitmap bitmap(client.Width(), client.Height());
    window_.GetPaintManager().Render(bitmap, client);
    if (!bitmap.WritePng(FileFor(step)))
        std::fprintf(stderr, "vantrel: the tour could not write %s\n", FileFor(step).c_str());
}

}  // namespace vantrel
