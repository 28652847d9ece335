// A dialog with one control under an open menu, for the end-to-end test under Xvfb: it prints where the
// control and the menu are, what reaches the control, and how many popups are open whenever that changes.
#include <cstdio>
#include <string>

#include "orv/Canvas.h"
#include "orv/Display.h"
#include "orv/MControl.h"
#include "orv/MDialog.h"
#include "orv/MenuWnd.h"
#include "orv/Popup.h"

namespace {

using namespace Orv;

// Polls the open-popup count every 50 ms.
constexpr unsigned kCheckTimer = 1;

// Prints each press and release it receives, flushing at once so the test reading the pipe sees
// them before its wait runs out.
class Target : public MControl {
public:
    using MControl::MControl;
    void DrawControl(Canvas& canvas, CRect) override { canvas.FillRect(GetRect(), 0xFF30303A); }
    int OnControlLButtonDown(unsigned, CPoint) override { return Say("control down"); }
    int OnControlLButtonUp(unsigned, CPoint) override { return Say("control up"); }
    static int Say(const char* what) {
        std::printf("%s\n", what);
        std::fflush(stdout);
        return 1;
    }
};

class ProbeDialog : public MDialog {
public:
    void InitUI(CRect) override {
        auto target = std::make_unique<Target>(this, 7, CRect(20, 20, 380, 280));
        MControl* raw = target.get();
        GetPaintManager().AddControl(MadeControl{std::move(target), raw}, CONTROL_KIND_CONTROL);
        SetTimer(kCheckTimer, 50);
    }
    void OnTimer(unsigned id) override {
        if (id != kCheckTimer) return;
        // Prints only on a change, so the test sees "popups 1" once the menu opens and "popups 0"
        // once it closes.
        const std::size_t open = OpenPopupCount();
        if (open == reported_) return;
        reported_ = open;
        std::printf("popups %zu\n", open);
        std::fflush(stdout);
    }
    LResult OnWindowMessage(MessageId msg, WParam wParam, LParam lParam) override {
        // Escape ends the dialog only when no popup is open, so an Escape while the menu shows
        // leaves the probe running.
        if (msg == Msg::KeyDown && wParam == Vk::Escape && OpenPopupCount() == 0) DoCancel();
        return MDialog::OnWindowMessage(msg, wParam, lParam);
    }

private:
    std::size_t reported_ = 99;  // the first check always reports
};

}  // namespace

int main() {
    std::string error;
    if (!StartVideo(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        // Distinct exit codes tell a failed video start (2), dialog creation (3) and menu creation
        // (4) apart.
        return 2;
    }
    int code = 0;
    {
        ProbeDialog dialog;
        if (dialog.Create({}, L"Popup Probe", 0x86000000, 0, {100, 100, 500, 400}).IsNull()) return 3;
        dialog.ShowWindow(ShowCommand::Show);
        auto* menu = new MenuWnd(&dialog);
        if (menu->Create(dialog.GetSafeHwnd(), {200, 150}, 1709, 200).IsNull()) {
            delete menu;
            return 4;
        }
        menu->AddMenu(L"Open", 101, L"", 0, 0);
        menu->AddMenu(L"Exit", 102, L"", 0, 0);
        const CRect m = menu->GetWindowRect();
        // The control point is fixed; its x of 150 is left of the menu, which starts at 200, and
        // the test asserts it is off the menu.
        std::printf("menu %d %d %d %d\ncontrol %d %d\n", m.left, m.top, m.right, m.bottom, 150, 330);
        std::fflush(stdout);
        // The dialog lives in this block, so it is destroyed before StopVideo runs.
        code = int(dialog.ShowModal());
    }
    StopVideo();
    // A modal result of 2 is reported as success; any other result becomes the exit code.
    return code == 2 ? 0 : code;
}
