/*
 * Builds and drives the update progress dialog. InitUI makes a title, a bar and a Cancel button,
 * then puts them in their running state through SetProgress(-1). The owner calls SetProgress and
 * ShowToolRunning as the update advances. Once the tool runs, toolRunning_ freezes the progress
 * and turns Cancel into a no-op. The button, Esc and the close command all reach Cancel, which
 * calls the cancel callback at most once.
 */
#include "ui/UpdateProgressDlg.h"

#include "orv/Color.h"
#include "orv/Format.h"
#include "orv/MButton.h"
#include "orv/MProgress.h"
#include "orv/MText.h"
#include "orv/Notify.h"
#include "shell/LangText.h"
#include "ui/CentredRect.h"

namespace vantrel {

namespace {

constexpr Orv::ColorRef kFill = Orv::ColorRefFromArgb(0xFF1E1F24);
constexpr Orv::ColorRef kEdge = Orv::ColorRefFromArgb(0xFF3A3B45);
// "Downloading the update..."
constexpr int kDownloadingText = 419;
constexpr int kCancelText = 29;
// "The firmware update tool is running. Follow the steps in its window."
constexpr int kToolRunningText = 420;

}  // namespace

UpdateProgressDlg::UpdateProgressDlg(std::function<void()> cancel) : cancel_(std::move(cancel)) {}

UpdateProgressDlg::~UpdateProgressDlg() = default;

void UpdateProgressDlg::InitUI(Orv::CRect client) {
    GetPaintManager().SetBackColor(kFill, kEdge);
    EnableWndDrag(1);
    const int x0 = client.left + 24;
    const int x1 = client.right - 24;
    title_ =
        dynamic_cast<Orv::MText*>(CreateControl(L"MText", kTitle, Orv::CRect(x0, 18, x1, 46), L"", 1, 1));
    if (title_) {
        title_->SetTextColor(0xFFFFFFFF);
        title_->SetFontWidth(15);
    }
    bar_ = dynamic_cast<Orv::MProgress*>(
        CreateControl(L"MProgress", kBar, Orv::CRect(x0, 58, x1, 70), L"", 1, 1));
    if (bar_) bar_->SetMaxProgress(100);
    if (auto* cancel = dynamic_cast<Orv::MButton*>(
            CreateControl(L"MButton", kCancel, Orv::CRect(x1 - 110, 96, x1, 128), L"", 1, 1))) {
        cancel->SetImage(L"img_button.png", 4);
        cancel->SetTextColor(0xFFFFFFFF);
        cancel->SetFontWidth(14);
        cancel->SetAlignment(Orv::DT_CENTER);
        cancel->SetTitle(GetLangText(kCancelText).c_str());
    }
    // percent_ starts at -2, so this first -1 differs from it and passes SetProgress's duplicate
    // check, setting the title text and starting the running bar.
    SetProgress(-1);
}

void UpdateProgressDlg::SetProgress(int percent) {
    // A repeated value is dropped, so a caller that reports the same percent many times repaints
    // nothing; after ShowToolRunning the title keeps the tool's sentence.
    if (percent == percent_ || toolRunning_) return;
    percent_ = percent;
    const Orv::CString words = GetLangText(kDownloadingText);
    if (title_)
        title_->SetTitle(percent < 0 ? words.c_str()
                                     : Orv::Format(L"%s %d%%", words.c_str(), percent).c_str());
    if (!bar_) return;
    // Without a size there is nothing to measure: the bar runs to say the download is alive.
    if (percent < 0) {
        bar_->SetRun(1, 0);
    } else {
        bar_->SetRun(0, -1);
        bar_->SetProgress(percent);
    }
}

void UpdateProgressDlg::ShowToolRunning() {
    toolRunning_ = true;
    if (title_) {
        // The sentence fills the dialog: there is no bar and no button any more.
        title_->EnableMultiLine(1);
        title_->SetAlignment(Orv::DT_LEFT, Orv::DT_VCENTER);
        const Orv::CRect rect = title_->GetRect();
        // With the title's top at 18 the bottom becomes 150 - 18 = 132, leaving equal margins
        // above and below the multi-line text.
        title_->SetRect(Orv::CRect(rect.left, rect.top, rect.right, kHeight - rect.top));
        title_->SetTitle(GetLangText(kToolRunningText).c_str());
    }
    if (bar_) {
        bar_->SetRun(0, -1);
        bar_->SetVisible(0);
    }
    if (Orv::MControl* cancel = GetPaintManager().GetControl(kCancel)) cancel->SetVisible(0);
}

Orv::LResult UpdateProgressDlg::OnMessage(unsigned id, unsigned code, Orv::WParam, Orv::LParam) {
    if (id == kCancel && code == Orv::NOTIFY_CLICK) Cancel();
    return 0;
}

int UpdateProgressDlg::OnClose() {
    Cancel();
    return 0;
}

void UpdateProgressDlg::Cancel() {
    // cancelled_ keeps a second click or Esc from calling the callback again, and while the tool
    // runs nothing is cancelled.
    if (cancelled_ || toolRunning_) return;
    cancelled_ = true;
    if (cancel_) cancel_();
}

unsigned UpdateProgressDlg::Run(Orv::WindowHandle owner) {
    const Orv::CRect rect = CentredOn(owner, Orv::CPoint(kWidth, kHeight));
    if (Create(owner, L"UpdateProgressDlg", 0x96000000, 128, rect).IsNull()) return Orv::kModalNoWindow;
    return ShowModal(Orv::ShowCommand::Show);
}

}  // namespace vantrel
