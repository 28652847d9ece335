#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <thread>

#include "orv/DeviceList.h"
#include "orv/DeviceState.h"
#include "orv/MComboBox.h"
#include "orv/MTabCtrl.h"
#include "orv/Manager.h"
#include "orv/MessageLoop.h"
#include "orv/Messages.h"
#include "orv/ResourceCache.h"
#include "orv/platform/PlatformTestSupport.h"
#include "shell/Folders.h"
#include "shell/LangText.h"
#include "shell/Language.h"
#include "store/ConfigStore.h"
#include "support/ProgramFolder.h"
#include "support/TempDir.h"
#include "support/UserEnvironment.h"
#include "ui/ControlIds.h"
#include "ui/DeviceMainDlg.h"
#include "ui/DeviceSide.h"

namespace vantrel {
namespace {

using namespace Orv;

// The window with its device side over the stand-in, as the program wires them, in a user environment
// and store of its own.
class WindowWithDevicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrvTest::StartHeadlessVideo();
        SetLanguageId(kLanguageEnglish);
        Orv::SetProgramFolderForTesting(FromUtf8(test::BuiltProgramFolder() + "/"));
        std::filesystem::create_directories(Orv::PathToBytes(GetUserDataFolder()) + "db");
        window = std::make_unique<DeviceMainDlg>();
        window->Create({}, L"Vell Mouse", 0x86000000, 0,
                       CRect(0, 0, DeviceMainDlg::kWidth, DeviceMainDlg::kHeight));
    }
    void TearDown() override {
        side.reset();
        window->DestroyWindow();
        window.reset();
        OrvTest::Drain();
        Orv::SetProgramFolderForTesting(L"");
    }
    void Start(std::shared_ptr<sim::StandIn> standIn) {
        sim::ProgramBackend backend;
        backend.backend = standIn->MakeBackend();
        backend.standIn = std::move(standIn);
        side = std::make_unique<DeviceSide>(*window, std::move(backend));
        side->Start();
    }
    // Runs the window's thread until the condition holds (the worker reports in the background).
    bool PumpUntil(const std::function<bool()>& done,
                   std::chrono::seconds patience = std::chrono::seconds(20)) {
        const auto end = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < end) {
            OrvTest::Drain();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    bool Shown(unsigned id) {
        MControl* control = window->GetPaintManager().GetControl(id);
        return control && control->IsVisible();
    }
    CString ConnectionText() {
        auto* line = dynamic_cast<CDeviceState*>(window->GetPaintManager().GetControl(ids::kConnectionLine));
        return line ? line->GetTitle() : CString();
    }

    test::UserEnvironment user;
    test::ScopedProgramFolder folder{test::BuiltProgramFolder()};
    std::unique_ptr<DeviceMainDlg> window;
    std::unique_ptr<DeviceSide> side;
};

TEST_F(WindowWithDevicesTest, TheReceiverMouseArrivesLeavesAndComesBack) {
    // The mouse tells the host it is there, as the program's stand-in does (a receiver shows its mouse
    // only once it was heard).
    sim::StandInOptions options;
    options.heartbeat = std::chrono::milliseconds(200);
    auto standIn = sim::StandIn::Create(options);
    Start(standIn);
    // Nothing plugged: the no-device screen.
    ASSERT_TRUE(PumpUntil([&] { return side->Worker().QueuedTasks() == 0; }));
    EXPECT_TRUE(Shown(ids::kNoDevicePanel));
    EXPECT_FALSE(Shown(ids::kTabs));
    EXPECT_EQ(ConnectionText(), GetLangText(50));

    standIn->Plug(kConnectionReceiver);
    ASSERT_TRUE(PumpUntil([&] { return window->DeviceConnected(); }))
        << "the receiver's mouse was never shown";
    EXPECT_EQ(ConnectionText(), GetLangText(52));
    EXPECT_TRUE(Shown(ids::kTabs));
    EXPECT_TRUE(Shown(ids::kButtonPage));
    EXPECT_FALSE(Shown(ids::kNoDevicePanel));
    auto* list = dynamic_cast<CDeviceList*>(window->GetPaintManager().GetControl(ids::kDeviceList));
    ASSERT_NE(list, nullptr);
    EXPECT_GE(list->GetItemCount(), 1);
    // The profiles of the model's store are listed once the model is known.
    auto* profiles = dynamic_cast<MComboBox*>(window->GetPaintManager().GetControl(ids::kProfileSelector));
    ASSERT_NE(profiles, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return profiles->GetCount() == 5; }));

    standIn->Unplug(kConnectionReceiver);
    ASSERT_TRUE(PumpUntil([&] { return !window->DeviceConnected() && Shown(ids::kNoDevicePanel); }));
    EXPECT_EQ(ConnectionText(), GetLangText(50));
    EXPECT_FALSE(Shown(ids::kTabs));

    standIn->Plug(kConnectionUsb);
    ASSERT_TRUE(PumpUntil([&] { return window->DeviceConnected(); }));
    EXPECT_EQ(ConnectionText(), GetLangText(51));
}

// The wait dialogs of the model choice and the profile switch close when their tasks end, also the
// model choice's with no mouse there, whose task stops early.
TEST_F(WindowWithDevicesTest, WaitDialogsCloseWhenTheirTasksEnd) {
    sim::StandInOptions options;
    options.heartbeat = std::chrono::milliseconds(200);
    auto standIn = sim::StandIn::Create(options);
    Start(standIn);
    ASSERT_TRUE(PumpUntil([&] { return side->Worker().QueuedTasks() == 0; }));

    // No mouse: the model selector's choice runs its task and the dialog goes (the call returns).
    window->OnMessage(ids::kModelSelector, 2, 0, 0);
    EXPECT_FALSE(window->IsWaiting());

    standIn->Plug(kConnectionReceiver);
    ASSERT_TRUE(PumpUntil([&] { return window->DeviceConnected(); }));
    auto* profiles = dynamic_cast<MComboBox*>(window->GetPaintManager().GetControl(ids::kProfileSelector));
    ASSERT_TRUE(profiles && PumpUntil([&] { return profiles->GetCount() == 5; }));
    profiles->SetCurSel(2);
    window->OnMessage(ids::kProfileSelector, 2, 2, 0);
    EXPECT_FALSE(window->IsWaiting());
    EXPECT_EQ(side->Store().GetActiveProfile(), int(profiles->GetItemData(2)));
}

// A model whose profile file is no database: the user is told once, and agreeing sets the file aside
// (renamed beside it, never deleted) and starts the model's profiles afresh.
TEST_F(WindowWithDevicesTest, ARefusedProfileFileIsSetAsideWhenTheUserAgrees) {
    const std::string file = ConfigStore::DatabaseFileFor(GetUserDataFolder(), L"vell_strix_v8");
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file) << "these are not the profiles you are looking for";
    const WindowHandle main = window->GetSafeHwnd();
    bool answered = false;
    // The box's first button: yes.
    std::function<void()> answer = [&] {
        const WindowHandle box = WindowHandle::GetActive();
        if (box.IsNull() || box == main) {
            MessageLoop::Current().PostTask([&] { answer(); });
            return;
        }
        const CPoint yes(215 - 70, 230 - 35);
        for (MessageId id : {Msg::MouseMove, Msg::LButtonDown, Msg::LButtonUp}) {
            Message m;
            m.window = box;
            m.id = id;
            m.wParam = id == Msg::LButtonDown ? MouseKey::Left : 0;
            m.lParam = MakePointParam(yes.x, yes.y);
            MessageLoop::Current().InjectInput(m);
        }
        answered = true;
    };
    MessageLoop::Current().PostTask([&] { answer(); });
    Start(sim::StandIn::Create());
    ASSERT_TRUE(PumpUntil([&] { return answered && side->Store().IsDatabaseOpen(); }));
    EXPECT_TRUE(std::filesystem::exists(file));  // made afresh
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path()))
        kept = kept || entry.path().filename().string().find(".damaged-") != std::string::npos;
    EXPECT_TRUE(kept) << "the refused file was not kept beside";
    auto* profiles = dynamic_cast<MComboBox*>(window->GetPaintManager().GetControl(ids::kProfileSelector));
    ASSERT_NE(profiles, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return profiles->GetCount() == 5; }));
}

TEST(StoreAside, TheDamagedFileKeepsItsNameAndTheDate) {
    test::TempDir dir;
    const std::string file = dir / "model.db";
    std::tm day{};
    day.tm_year = 126;
    day.tm_mon = 11;
    day.tm_mday = 13;
    day.tm_hour = 12;
    const std::time_t when = std::mktime(&day);
    EXPECT_EQ(DeviceSide::AsideName(file, when), file + ".damaged-2026-12-13");
    std::ofstream(file + ".damaged-2026-12-13") << "an earlier one";
    EXPECT_EQ(DeviceSide::AsideName(file, when), file + ".damaged-2026-12-13-2");
}

}  // namespace
}  // namespace vantrel
