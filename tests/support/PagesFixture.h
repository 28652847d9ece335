#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "orv/MPanel.h"
#include "orv/Manager.h"
#include "orv/MessageLoop.h"
#include "orv/Notify.h"
#include "orv/platform/PlatformTestSupport.h"
#include "shell/Folders.h"
#include "shell/Language.h"
#include "sim/StandIn.h"
#include "store/ConfigStore.h"
#include "support/FakePointerSettings.h"
#include "support/ProgramFolder.h"
#include "support/UserEnvironment.h"
#include "ui/DeviceMainDlg.h"
#include "ui/DeviceSide.h"

namespace vantrel::test {

// The main window with its device side over a stand-in mouse on the cable, in a user environment and
// store of its own, with the desktop's pointer settings in memory. The pages are loaded once the mouse
// is connected; the tests then change controls, hand the window their notifications as the controls
// would, and look at the store and at what the stand-in holds.
class PagesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        OrvTest::StartHeadlessVideo();
        SetLanguageId(kLanguageEnglish);
        Orv::SetProgramFolderForTesting(Orv::FromUtf8(BuiltProgramFolder() + "/"));
        std::filesystem::create_directories(Orv::PathToBytes(GetUserDataFolder()) + "db");
        window = std::make_unique<DeviceMainDlg>();
        window->Create({}, L"Vell Mouse", 0x86000000, 0,
                       Orv::CRect(0, 0, DeviceMainDlg::kWidth, DeviceMainDlg::kHeight));
        sim::StandInOptions options;
        // A receiver shows its mouse only once the mouse was heard, as the program's stand-in is.
        if (Link() == kConnectionReceiver) options.heartbeat = std::chrono::milliseconds(200);
        standIn = sim::StandIn::Create(options);
        standIn->Plug(Link());
        sim::ProgramBackend backend;
        backend.backend = standIn->MakeBackend();
        backend.standIn = standIn;
        side = std::make_unique<DeviceSide>(*window, std::move(backend), Desktop());
        side->Start();
        // The pages' questions are answered by `answer`, and recorded.
        DeviceMainDlg::Actions actions = window->GetActions();
        actions.ask = [this](int text, int caption, int type) {
            asked.push_back({text, caption, type});
            return answer;
        };
        window->SetActions(std::move(actions));
        ASSERT_TRUE(PumpUntil([&] { return window->DeviceConnected() && Settled(); }))
            << "the stand-in mouse was never connected";
    }
    void TearDown() override {
        side.reset();
        if (window) window->DestroyWindow();
        window.reset();
        OrvTest::Drain();
        Orv::SetProgramFolderForTesting(L"");
    }

    // How the stand-in mouse is connected.
    virtual ConnectionKind Link() const { return kConnectionUsb; }
    // The desktop's pointer settings the device side is given: the fake unless a test has its own.
    virtual PointerSettings* Desktop() { return &pointer; }

    // Runs the window's thread until `done` holds (the worker reports in the background).
    bool PumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds patience = std::chrono::seconds(20)) {
        const auto end = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < end) {
            OrvTest::Drain();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // The worker has nothing left to do and the window has shown what it was handed.
    bool Settled() {
        if (!side->Worker().IsIdle()) return false;
        OrvTest::Drain();
        return side->Worker().IsIdle();
    }
    // Waits until every queued task has run and its results are shown.
    void Settle() {
        ASSERT_TRUE(PumpUntil([&] { return Settled(); })) << "the worker never became idle";
    }

    template <class T>
    T* Get(unsigned id) {
        return dynamic_cast<T*>(window->GetPaintManager().GetControl(id));
    }
    // What a control tells the window when the user acts on it.
    void Notify(unsigned id, unsigned code = Orv::NOTIFY_CLICK, Orv::WParam wParam = 0,
                Orv::LParam lParam = 0) {
        window->OnMessage(id, code, wParam, lParam);
    }
    int Profile() { return store().GetActiveProfile(); }
    ConfigStore& store() { return side->Store(); }
    std::wstring Stored(std::wstring_view key) {
        std::wstring value;
        store().GetConfigValue(Profile(), key, value);
        return value;
    }

    struct Question {
        int text, caption, type;
        bool operator==(const Question&) const = default;
    };
    std::vector<Question> asked;
    // 1 = yes, 2 = no, 0 = closed without an answer (Esc).
    int answer = 1;

    UserEnvironment user;
    ScopedProgramFolder folder{BuiltProgramFolder()};
    FakePointerSettings pointer;
    std::shared_ptr<sim::StandIn> standIn;
    std::unique_ptr<DeviceMainDlg> window;
    std::unique_ptr<DeviceSide> side;
};

}  // namespace vantrel::test
