#include "ui/MainWindowRun.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "exchange/ExchangeRequest.h"
#include "orv/Format.h"
#include "orv/Manager.h"
#include "orv/MessageLoop.h"
#include "orv/Render.h"
#include "orv/ResourceCache.h"
#include "platform/FileChooser.h"
#include "platform/PointerSettings.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "platform/TrayIcon.h"
#include "shell/AppSettings.h"
#include "shell/ExchangeProblemText.h"
#include "shell/Folders.h"
#include "shell/LangText.h"
#include "sim/ProgramBackend.h"
#include "sim/StandInReport.h"
#include "text/Utf8.h"
#include "ui/DeviceMainDlg.h"
#include "ui/DeviceSide.h"
#include "ui/WindowTour.h"

namespace vantrel {

using namespace Orv;

namespace {

constexpr int kTrayMenuText = 17;
// The library's embedded faces: light, regular, semibold.
constexpr unsigned kEmbeddedFonts[] = {111, 112, 117};

void Complain(const char* text) {
    std::fprintf(stderr, "vantrel: %s\n", text);
}

// A file operation asked for from a shell, performed on the window's thread like the window's own.
void PerformRequest(DeviceMainDlg& window, const InstanceMessage& message, const InstanceReply& reply) {
    const std::optional<ExchangeRequest> request = ExchangeRequestFromWords(message.verb, message.arguments);
    // Relative paths would be taken from this program's working folder, not the asker's.
    if (!request || !request->path.starts_with('/'))
        return reply.Send(false, text::ToUtf8(ExchangeProblemText({ExchangeProblem::Kind::UnknownRequest})));
    const ExchangeResult result = window.Exchange().Perform(*request);
    reply.Send(result.ok, text::ToUtf8(ExchangeProblemText(result.problem)));
}

}  // namespace

int RunMainWindow(SingleInstance& instance, MainWindowStart start) {
    for (unsigned font : kEmbeddedFonts) RegisterEmbeddedFont(font);
    Manager::SetFont(L"Open Sans", 14);
    const LoopRef loop = MessageLoop::Current().Ref();

    DeviceMainDlg window;
    const CString title = Manager::GetDeviceName();
    if (window
            .Create({}, title.c_str(), 0x86000000, 0,
                    CRect(0, 0, DeviceMainDlg::kWidth, DeviceMainDlg::kHeight))
            .IsNull()) {
        Complain("the main window cannot be made");
        return 1;
    }
    window.CenterWindow();
    const Bitmap icon = MRender::LoadIconFromFile(GetModuleFolder() + L"Vantrel.ico");
    if (!icon.IsNull()) window.SetIcon(icon);

    sim::ProgramBackend backend = sim::MakeProgramBackend();
    const bool standIn = backend.standIn != nullptr;
    for (const std::string& unknown : backend.unknownKinds)
        std::fprintf(stderr,
                     "vantrel: %s names no connection of the stand-in mouse (usb, receiver, bluetooth)\n",
                     unknown.c_str());
    // The desktop's pointer settings, which each profile keeps and applies; made before the device side
    // that uses them and ended after it.
    const std::unique_ptr<PointerSettings> pointer = CreatePointerSettings(GetSettingsFolder());
    DeviceSide side(window, std::move(backend), pointer.get());

    // The tray's calls come on its own thread: they only post to the window's.
    TrayIconOptions trayOptions;
    trayOptions.tooltip = title;
    trayOptions.menuItemText = GetLangText(kTrayMenuText);
    trayOptions.iconName = "Vantrel";
    trayOptions.iconThemePath = PathToBytes(GetExeFolder());
    TrayIconCallbacks trayCalls;
    trayCalls.onActivate = [loop, &window] { loop.PostTask([&window] { window.ComeForward(); }); };
    trayCalls.onMenuItem = [loop](int) { loop.PostQuit(0); };
    const std::unique_ptr<TrayIcon> tray = TrayIcon::Create(std::move(trayOptions), std::move(trayCalls));

    DeviceMainDlg::Actions actions = window.GetActions();
    bool saidNoTray = false;
    actions.closeRequested = [&window, &tray, &saidNoTray, loop] {
        if (GetRegistryInt(L"exit_mode") != 1) {
            loop.PostQuit(0);
            return;
        }
        if (tray->IsShown()) {
            window.ShowWindow(ShowCommand::Hide);
            return;
        }
        // Hidden with no icon to bring it back, the window could only return through a second start.
        if (!saidNoTray)
            Complain("the desktop shows no tray icons: the window is minimised instead of hidden");
        saidNoTray = true;
        window.ShowWindow(ShowCommand::Minimize);
    };
    actions.endRequested = [loop] { loop.PostQuit(0); };
    // The tray's tip says how full the mouse's battery is, so a glance at the tray is enough.
    actions.batteryChanged = [&tray, title](int level, bool charging) {
        if (level < 0) {
            tray->SetTooltip(title);
            return;
        }
        tray->SetTooltip(Format(L"%s \u2013 %d%%%s", title.c_str(), level, charging ? L" \u26A1" : L""));
    };
    window.SetActions(actions);

    // The desktop's file chooser for the profile and macro files.
    const std::unique_ptr<FileChooser> chooser = CreateFileChooser();
    window.SetFileChooser(chooser.get());

    // Requests of other processes come on the listener's thread: they only post to the window's.
    instance.Listen(
        [loop, &window](const InstanceMessage& message) {
            if (message.kind == InstanceMessage::Kind::Activate)
                loop.PostTask([&window] { window.ComeForward(); });
            if (message.kind == InstanceMessage::Kind::WindowMessage)
                loop.PostTask([&window, message] {
                    window.OnWindowMessage(message.message, Orv::WParam(message.wParam),
                                           Orv::LParam(message.lParam));
                });
        },
        [loop, &window](const InstanceMessage& message, InstanceReply reply) {
            loop.PostTask([&window, message, reply] { PerformRequest(window, message, reply); });
        });
    const TerminationSignals signals([loop](int) { loop.PostQuit(0); });

    side.Start();
    const bool startHidden = start.autorun && GetRegistryInt(L"autorun_minimize") == 1;
    // The tray host answers a moment after the icon is offered: only then is it known whether the
    // window can wait in the tray. Without one it becomes a minimised window instead.
    std::jthread trayCheck;
    if (startHidden) {
        trayCheck = std::jthread([loop, &window, &tray](std::stop_token stop) {
            for (int waited = 0; waited < 30 && !stop.stop_requested(); ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (stop.stop_requested()) return;
            loop.PostTask([&window, &tray] {
                if (tray->IsShown()) return;
                Complain("the desktop shows no tray icons: starting minimised instead of in the tray");
                window.ShowWindow(ShowCommand::Minimize);
            });
        });
    }
    // Someone trying the program without the mouse learns how to try it with the stand-in.
    std::jthread hint;
    if (!standIn && start.tourFolder.empty()) {
        hint = std::jthread([loop, &window, &side](std::stop_token stop) {
            for (int waited = 0; waited < 100 && !stop.stop_requested(); ++waited) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (waited > 4 && side.Worker().QueuedTasks() == 0) break;
            }
            if (stop.stop_requested()) return;
            loop.PostTask([&window] {
                if (!window.DevicePresent())
                    std::fprintf(stderr,
                                 "vantrel: no supported mouse found; to try the program without one: "
                                 "VANTREL_STAND_IN=receiver scripts/run\n");
            });
        });
    }
    std::unique_ptr<WindowTour> tour;
    if (!start.tourFolder.empty()) tour = std::make_unique<WindowTour>(window, loop, start.tourFolder);
    window.ShowModal(startHidden ? ShowCommand::Hide : ShowCommand::Show);
    window.SetFileChooser(nullptr);
    tour.reset();
    hint = {};
    trayCheck = {};

    // The one shutdown, whatever ended the run: the worker finishes its task, the store closes with the
    // device side, the tray icon goes, the window last.
    side.Stop();
    if (const char* report = std::getenv(sim::kStandInReportVariable); report && *report && side.StandIn()) {
        if (!sim::WriteMouseStateReport(report, side.StandIn()->State()))
            std::fprintf(stderr, "vantrel: the stand-in's report cannot be written to \"%s\"\n", report);
    }
    tray->Remove();
    window.DestroyWindow();
    return 0;
}

}  // namespace vantrel
