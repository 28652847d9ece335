// Invalidation and painting: every paint renders the dirty part of the window into its back buffer in
// z-order and presents it with one blit.
#include "orv/Canvas.h"
#include "orv/MControl.h"
#include "orv/MControlFont.h"
#include "orv/Manager.h"
#include "orv/Overlay.h"
#include "orv/PaintManager.h"
#include "orv/Render.h"

namespace Orv {

LResult PaintManager::OnControlUpdate(CRect rect, int invalidate, MControl* control) {
    if (!control) return 0;
    // Caches hold only the control's own pixels (with alpha) and are composited in z-order at every paint,
    // so a change below a control never makes the caches above it stale: repainting the rectangle is enough.
    if (invalidate) control->SetUpdate(0, fill_);
    if (initialized_) Invalidate(rect, 0);
    return 0;
}

void PaintManager::DrawBackground(Canvas& canvas, const CRect& client) {
    if (std::shared_ptr<const Image> image = resources_.GetBKImage(); image && !image->IsEmpty()) {
        const Bitmap& bitmap = image->GetBitmap();
        const CRect source(0, 0, bitmap.Width(), bitmap.Height());
        if (backMode_ == 1) {
            const int c = backParam_;
            canvas.DrawNineGrid(bitmap, source, client, Borders{c, c, c, c});
        } else {
            canvas.CopyBitmap(bitmap, source, CPoint(0, 0));
        }
        return;
    }
    canvas.ClearRect(client, ArgbFromColorRef(border_));
    CRect inner = client;
    inner.InflateRect(-1, -1);
    canvas.ClearRect(inner, ArgbFromColorRef(fill_));
}

void PaintManager::DrawControls(Canvas& canvas, const CRect& clip) {
    DispatchScope scope;
    for (MControl* area : GetAreas())
        if (!area->IsRemoved()) area->Draw(canvas, clip);
    for (MControl* control : GetControls())
        if (!control->IsRemoved()) control->Draw(canvas, clip);
}

void PaintManager::Render(Bitmap& target, CRect clip) {
    if (target.IsNull()) return;
    const CRect client(0, 0, target.Width(), target.Height());
    clip = CRect::Intersect(clip, client);
    if (clip.IsRectEmpty()) return;
    Canvas canvas(target);
    canvas.PushClip(clip);
    if (layered_) canvas.ClearRect(clip, 0);
    DrawBackground(canvas, client);
    DrawControls(canvas, clip);
    DrawCaret(canvas, clip);
    overlay_->Draw(canvas, Manager::GetFontName());
    canvas.PopClip();
}

bool PaintManager::OnPaint(CRect update) {
    Bitmap* back = window_.BackBuffer();
    if (!back || back->IsNull()) return false;
    update = CRect::Intersect(update, CRect(0, 0, back->Width(), back->Height()));
    if (update.IsRectEmpty()) return true;
    Render(*back, update);
    return window_.Present(update);
}

// ---- Caret ----

void PaintManager::CreateCaret(int width, int height) {
    caretRect_ = CRect(caretRect_.left, caretRect_.top, caretRect_.left + width, caretRect_.top + height);
}

void PaintManager::SetCaretPos(MControl* owner, int x, int y) {
    Invalidate(caretRect_, 0);
    caretOwner_ = owner;
    caretRect_ = CRect(x, y, x + caretRect_.Width(), y + caretRect_.Height());
    caretPhase_ = true;
    Invalidate(caretRect_, 0);
}

void PaintManager::ShowCaret(int show) {
    caretShown_ = show != 0;
    if (caretShown_ && caretOwner_) {
        caretPhase_ = true;
        window_.SetTimer(kCaretTimer, 500);
    } else {
        window_.KillTimer(kCaretTimer);
    }
    Invalidate(caretRect_, 0);
}

void PaintManager::DrawCaret(Canvas& canvas, const CRect& clip) {
    if (!caretOwner_) return;
    const bool windowFocused = WindowHandle::GetActive() == window_;
    if (!caretOwner_->IsFocused() || !windowFocused) {
        // The blink stops with the focus; the caret's spot is repainted without it.
        if (caretPhase_) {
            window_.KillTimer(kCaretTimer);
            caretPhase_ = false;
            Invalidate(caretRect_, 0);
        }
        return;
    }
    if (!caretPhase_ || !caretShown_) return;
    const CRect spot = CRect::Intersect(caretRect_, clip);
    if (spot.IsRectEmpty()) return;
    Argb color = 0xFFFFFFFF;
    if (auto* font = dynamic_cast<MControlFont*>(caretOwner_)) color = font->GetTextColor();
    canvas.FillRect(spot, (color & 0x00FFFFFF) | 0xFE000000);
}

}  // namespace Orv
