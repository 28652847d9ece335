#include "ui/WaitDlg.h"

#include "orv/Color.h"
#include "ui/CentredRect.h"

namespace vantrel {

namespace {

constexpr unsigned kAnimationId = 30;
constexpr Orv::ColorRef kFill = Orv::ColorRefFromArgb(0xFF1E1F24);
constexpr Orv::ColorRef kEdge = Orv::ColorRefFromArgb(0xFF3A3B45);

}  // namespace

WaitDlg::WaitDlg() = default;

WaitDlg::~WaitDlg() = default;

int WaitDlg::OnInitDialog() {
    // The skin's spinner is drawn for the program's dark fills; a lighter grey would hide its track.
    GetPaintManager().SetBackColor(kFill, kEdge);
    const int result = MDialog::OnInitDialog();
    SetTimer(kFrameTimer, kFrameMs);
    EnableWndDrag(1);
    return result;
}

void WaitDlg::InitUI(Orv::CRect client) {
    SetLayeredWindow(1);
    picture_ = dynamic_cast<Orv::MPicture*>(CreateArea(L"MPicture", kAnimationId, Orv::CRect(), L"", 1, 0));
    if (!picture_) return;
    // A missing strip leaves an empty dialog that still closes as it should.
    if (!picture_->SetImage(L"loading/loading.png", kFrames)) return;
    // The frames are shown at their own size, centred: stretched they would blur.
    const Orv::CPoint size = picture_->GetImageSize();
    const int x = client.left + (client.Width() - size.x) / 2;
    const int y = client.top + (client.Height() - size.y) / 2;
    picture_->SetRect(Orv::CRect(x, y, x + size.x, y + size.y));
    picture_->SetShowMode(Orv::SHOW_MODE_CUSTOM);
    ShowFrame(0);
}

void WaitDlg::ShowFrame(int frame) {
    frame_ = frame;
    if (!picture_) return;
    const Orv::CPoint size = picture_->GetImageSize();
    picture_->SetCustomRect(Orv::CRect(frame * size.x, 0, (frame + 1) * size.x, size.y));
}

void WaitDlg::OnTimer(unsigned id) {
    if (id == kFrameTimer) ShowFrame((frame_ + 1) % kFrames);
}

unsigned WaitDlg::Run(Orv::WindowHandle owner) {
    const Orv::CRect rect = CentredOn(owner, Orv::CPoint(kSize, kSize));
    // 0x96000000: a visible, clipped popup with no frame of the desktop's; 128: no taskbar entry.
    if (Create(owner, L"WaitDlg", 0x96000000, 128, rect).IsNull()) return Orv::kModalNoWindow;
    return ShowModal(Orv::ShowCommand::Show);
}

}  // namespace vantrel
