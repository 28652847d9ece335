// What users feel of the setting pages, in the program's own window over the stand-in mouse answering at
// once: the time from releasing the DPI slider to the DPI command written to the mouse (goal: under
// 60 ms, one worker pass), and from choosing another profile to its wait dialog closing with every page
// showing its values, the mouse sent the whole profile included (goal: under 100 ms). A profile switch
// always sends the macro area, so it is timed three ways: with no macros (the area is its 128-byte
// index; the best case), with four short macros, and with the area full (32 macros of 30 events, 147
// chunks), as a user with many macros meets it.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "orv/DPIControl.h"
#include "orv/DPISlider.h"
#include "orv/Display.h"
#include "orv/MComboBox.h"
#include "orv/Manager.h"
#include "orv/MessageLoop.h"
#include "orv/Notify.h"
#include "shell/Folders.h"
#include "shell/Language.h"
#include "sim/StandIn.h"
#include "store/ConfigStore.h"
#include "support/MacroAreaFill.h"
#include "ui/ControlIds.h"
#include "ui/DeviceMainDlg.h"
#include "ui/DeviceSide.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using namespace vantrel;

constexpr unsigned kStages = 97;
constexpr unsigned kSlider = 98;
constexpr int kRounds = 40;

void Drain() {
    Orv::Message m;
    auto& loop = Orv::MessageLoop::Current();
    while (loop.Peek(m))
        if (m.id != Orv::Msg::Quit) loop.Dispatch(m);
}

// Runs the window's thread until `done` holds; false when it never did.
template <class Done>
bool PumpUntil(Done done, std::chrono::milliseconds patience = 20s) {
    const auto end = Clock::now() + patience;
    while (Clock::now() < end) {
        Drain();
        if (done()) return true;
        std::this_thread::sleep_for(100us);
    }
    return false;
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void Print(const char* what, std::vector<double> ms, const char* goal) {
    std::sort(ms.begin(), ms.end());
    std::printf("  %-48s: median %7.2f ms, worst %7.2f ms of %zu   (%s)\n", what, ms[ms.size() / 2],
                ms.back(), ms.size(), goal);
}

}  // namespace

int main() {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "vantrel-bench-pages";
    std::filesystem::remove_all(root);
    for (const char* name : {"home", "data", "config", "runtime"})
        std::filesystem::create_directories(root / name);
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SetProgramFolderForTesting(VANTREL_PROGRAM_DIR);
    Orv::SetProgramFolderForTesting(Orv::FromUtf8(std::string(VANTREL_PROGRAM_DIR) + "/"));
    std::filesystem::create_directories(Orv::PathToBytes(GetUserDataFolder()) + "db");
    SetLanguageId(kLanguageEnglish);
    std::string error;
    if (!Orv::StartVideo(error)) {
        std::printf("bench_pages: no video (%s); nothing measured\n", error.c_str());
        return 0;
    }
    int failed = 0;
    {
        DeviceMainDlg window;
        window.Create({}, L"Vell Mouse", 0x86000000, 0,
                      Orv::CRect(0, 0, DeviceMainDlg::kWidth, DeviceMainDlg::kHeight));
        auto standIn = sim::StandIn::Create();
        standIn->Plug(kConnectionUsb);
        sim::ProgramBackend backend;
        backend.backend = standIn->MakeBackend();
        backend.standIn = standIn;
        DeviceSide side(window, std::move(backend));
        side.Start();
        const auto idle = [&] { return window.DeviceConnected() && side.Worker().IsIdle(); };
        auto* stages = dynamic_cast<Orv::DPIControl*>(window.GetPaintManager().GetControl(kStages));
        auto* slider = dynamic_cast<Orv::DPISlider*>(window.GetPaintManager().GetControl(kSlider));
        auto* profiles =
            dynamic_cast<Orv::MComboBox*>(window.GetPaintManager().GetControl(ids::kProfileSelector));
        if (!PumpUntil(idle) || !stages || !slider || !profiles) {
            std::printf("bench_pages: the window never showed the stand-in mouse's pages\n");
            return 1;
        }
        std::printf(
            "bench_pages (the program's window offscreen, stand-in mouse on the cable; medians and "
            "worst of the rounds counted on each line)\n");

        // Releasing the slider: the stage's new DPI is in the mouse.
        std::vector<double> release;
        for (int i = 0; i < kRounds; ++i) {
            const int stage = std::max(0, stages->GetSelectItem());
            const int position = 20 + i % 2 * 30;
            slider->SetProgress(position);
            window.OnMessage(kSlider, Orv::NOTIFY_POSITION, Orv::WParam(position), 0);
            const auto released = Clock::now();
            window.OnMessage(kSlider, Orv::NOTIFY_CLICK, 0, 0);
            if (!PumpUntil(
                    [&] { return standIn->State().dpi.values[std::size_t(stage)] == position * 50; })) {
                ++failed;
                continue;
            }
            release.push_back(Ms(Clock::now() - released));
            PumpUntil([&] { return side.Worker().IsIdle(); });
        }
        if (!release.empty()) Print("slider released -> DPI on the mouse", release, "goal: under 60 ms");

        // Another profile: the wait dialog is modal, so choosing returns once the worker sent the whole
        // profile; the pages show its values by then.
        ConfigStore& store = side.Store();
        std::vector<ProfileRecord> list;
        store.LoadProfiles(list);
        const auto switchProfiles = [&](int rounds) {
            std::vector<double> switches;
            for (int i = 0; i < rounds; ++i) {
                const ProfileRecord& next = list[std::size_t((i + 1) % 2)];
                const int expected = next.profile == list[0].profile ? 800 : 4200;
                profiles->SelectData(next.profile);
                const auto chosen = Clock::now();
                window.OnMessage(ids::kProfileSelector, Orv::NOTIFY_CLICK, 0, 0);
                if (!PumpUntil([&] {
                        return stages->GetDPIValue(0) == expected &&
                               standIn->State().dpi.values[0] == expected;
                    })) {
                    ++failed;
                    continue;
                }
                switches.push_back(Ms(Clock::now() - chosen));
                PumpUntil([&] { return side.Worker().IsIdle(); });
            }
            return switches;
        };
        if (list.size() >= 2) {
            store.SetConfigValue(list[0].profile, L"dpi_group0_value", L"800");
            store.SetConfigValue(list[1].profile, L"dpi_group0_value", L"4200");
            store.SetActiveLightMode(list[1].profile, 2);
            std::vector<double> none = switchProfiles(kRounds / 4);
            if (!none.empty())
                Print("profile chosen, no macros (DPI, light differ)", none, "goal: under 100 ms");
            std::vector<int> shortMacros;
            for (int i = 0; i < 4; ++i) shortMacros.push_back(test::AddKeyMacro(store, L"short", 2));
            std::vector<double> few = switchProfiles(kRounds / 4);
            if (!few.empty()) Print("profile chosen, 4 short macros", few, "goal: under 100 ms");
            for (const int id : shortMacros) store.DeleteMacro(id);
            test::FillMacroArea(store);
            std::vector<double> full = switchProfiles(4);
            // Named by what the mouse received, so the label cannot outlive a change to the fill.
            const std::string what = "profile chosen, macro area full (" +
                                     std::to_string(standIn->State().macros.chunks) + " chunks)";
            if (!full.empty()) Print(what.c_str(), full, "goal: under 100 ms");
        }
        side.Stop();
        window.DestroyWindow();
        Drain();
    }
    Orv::SetProgramFolderForTesting(L"");
    SetProgramFolderForTesting("");
    std::filesystem::remove_all(root);
    if (failed) std::printf("bench_pages: %d rounds never finished\n", failed);
    return failed ? 1 : 0;
}
