#pragma once

#include <functional>

#include "orv/MDialog.h"

namespace Orv {
class MProgress;
class MText;
}  // namespace Orv

namespace vantrel {

// The small modal window shown while an update package is fetched: what happens, how far it got (a bar
// that runs without end while the size is unknown) and a Cancel button. It ends when its owner calls
// DoOK (the update's end); Cancel only asks for the end, which follows within a moment.
class UpdateProgressDlg : public Orv::MDialog {
public:
    static constexpr int kWidth = 380;
    static constexpr int kHeight = 150;
    static constexpr unsigned kTitle = 1;
    static constexpr unsigned kBar = 2;
    static constexpr unsigned kCancel = 3;

    explicit UpdateProgressDlg(std::function<void()> cancel);
    ~UpdateProgressDlg() override;

    void InitUI(Orv::CRect client) override;
    void UISize(Orv::CRect) override {}
    Orv::LResult OnMessage(unsigned id, unsigned code, Orv::WParam wParam, Orv::LParam lParam) override;
    // Esc and the window manager's close cancel, as the button does.
    int OnClose() override;

    // 0 ... 100, or -1 while the size is unknown.
    void SetProgress(int percent);
    int GetProgress() const { return percent_; }
    // The firmware tool has the mouse now: the dialog says so and waits for it, with nothing to cancel
    // (the tool is never cut short while it writes to the mouse).
    void ShowToolRunning();
    bool ShowsToolRunning() const { return toolRunning_; }

    // Centred on `owner`, modal until closed; Orv::kModalNoWindow when no window could be made.
    unsigned Run(Orv::WindowHandle owner);

private:
    void Cancel();

    std::function<void()> cancel_;
    Orv::MText* title_ = nullptr;
    Orv::MProgress* bar_ = nullptr;
    int percent_ = -2;
    bool cancelled_ = false;
    bool toolRunning_ = false;
};

}  // namespace vantrel
