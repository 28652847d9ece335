// The tooltip: a control under the pointer names its text; the tip appears after the hover time, below
// and to the right of the pointer, and goes as soon as the pointer moves to another control or presses.
#include "orv/PaintManager.h"
#include "paint/TooltipWindow.h"

namespace Orv {

void PaintManager::ShowTooltip(const CString& text, const CRect&, unsigned ownerId) {
    if (text.empty()) {
        HideTooltip();
        return;
    }
    if (tooltipOwner_ == int(ownerId) && tooltipText_ == text) return;
    HideTooltip();
    tooltipText_ = text;
    tooltipOwner_ = int(ownerId);
    window_.SetTimer(kTooltipTimer, kHoverTimeMs);
}

void PaintManager::HideTooltip() {
    window_.KillTimer(kTooltipTimer);
    if (tip_) tip_->Hide();
    tooltipOwner_ = 0;
}

void PaintManager::SetTooltip(const wchar_t* text, CRect) {
    if (!text || !*text) {
        window_.KillTimer(kTooltipTimer);
        if (tip_) tip_->Hide();
        tooltipText_.clear();
        return;
    }
    tooltipText_ = text;
    window_.SetTimer(kTooltipTimer, kHoverTimeMs);
}

void PaintManager::ClearTooltip() {
    HideTooltip();
    tooltipText_.clear();
}

void PaintManager::ShowTipNow() {
    if (tooltipText_.empty() || !window_.IsWindow()) return;
    if (!tip_) tip_ = std::make_unique<TooltipWindow>(window_);
    tip_->Show(tooltipText_, window_.ClientToScreen(CPoint(lastMouse_.x + 12, lastMouse_.y + 20)));
}

WindowHandle PaintManager::GetTipWindow() const {
    return tip_ ? tip_->Handle() : WindowHandle();
}

}  // namespace Orv
