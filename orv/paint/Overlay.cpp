/*
 * Draws a fading panel with a message and, optionally, a progress bar over the client area,
 * reaching its window only through hooks_ for invalidation, timers and the client rectangle.
 * SetMessage shows plain text at full opacity. SetProgress moves value_ towards the target, either
 * at once or in steps of 2 on kStepTimer. When the value reaches 100, kFadeTimer lowers alpha_
 * until the panel disappears. The owner must pass its timer ids to OnTimer, which returns false
 * for any id it does not own.
 */
#include "orv/Overlay.h"

#include <algorithm>

#include "orv/Canvas.h"
#include "orv/Manager.h"
#include "orv/Render.h"
#include "orv/Text.h"

namespace Orv {

void Overlay::SetMessage(const CString& text, CRect rect, int fontSize) {
    alpha_ = 255;
    text_ = text;
    rect_ = rect;
    fontSize_ = fontSize > 0 ? fontSize : 16;
    value_ = 0;
    progress_ = false;
    hooks_.invalidate(CRect());
}

void Overlay::SetProgress(int target, const CString& text, CRect rect) {
    // Repeating the current target does nothing, so a repeated report does not restart the
    // animation.
    if (target == target_) return;
    // A target below 5 starts a new run, so any fade still running from the previous run is
    // cancelled.
    if (target < 5) hooks_.killTimer(kFadeTimer);
    text_ = text;
    alpha_ = 255;
    target_ = target;
    progress_ = true;
    // An empty rectangle becomes a strip along the bottom of the client area: with a client bottom
    // of 600 it spans 540 to 598.
    if (rect.IsRectEmpty()) {
        rect = hooks_.clientRect();
        rect.top = rect.bottom - 60;
        rect.bottom -= 2;
    }
    rect_ = rect;
    // A small gap, or a step backwards, jumps straight to the target. From 96 to 100 the gap is 4,
    // so the value becomes 100 and the fade starts.
    if (target - value_ < 6) {
        value_ = target;
        hooks_.invalidate(rect_);
        if (target > 99) hooks_.setTimer(kFadeTimer, 50);
    } else {
        hooks_.setTimer(kStepTimer, 10);
    }
}

bool Overlay::OnTimer(unsigned id) {
    switch (id) {
        case kStepTimer:
            // Never past the target: an odd target would otherwise be overshot and never met.
            value_ = std::min(value_ + 2, target_);
            if (value_ >= target_) hooks_.killTimer(kStepTimer);
            hooks_.invalidate(rect_);
            if (value_ >= 100) hooks_.setTimer(kFadeTimer, 50);
            return true;
        case kFadeTimer:
            // Starting from 255, alpha falls by 10 every 50 ms down to 25. The next tick would
            // give 15, below 20, so the panel is cleared, about 24 ticks after the fade begins.
            if (alpha_ - 10 < 20) {
                alpha_ = 0;
                value_ = 0;
                hooks_.killTimer(kFadeTimer);
                hooks_.invalidate(CRect());
            } else {
                alpha_ -= 10;
                hooks_.invalidate(rect_);
            }
            return true;
        case kDelayedFadeTimer:
            hooks_.killTimer(kDelayedFadeTimer);
            hooks_.setTimer(kFadeTimer, 50);
            return true;
        default:
            return false;
    }
}

void Overlay::Draw(Canvas& canvas, const CString& fontName) {
    if (!IsShown() || rect_.IsRectEmpty()) return;
    const auto faded = [this](Argb color) {
        // Each colour's own alpha is scaled by alpha_: with alpha_ at 128, an opaque colour gets
        // 255 * 128 / 255 = 128.
        return (color & 0x00FFFFFF) | Argb((color >> 24) * alpha_ / 255) << 24;
    };
    canvas.FillRect(rect_, faded(0xFF141414));
    canvas.StrokeRect(RectF(rect_.left + 1, rect_.top + 1, rect_.Width() - 2, rect_.Height() - 2),
                      faded(0xFF6D6D6D), 2);
    if (progress_ && value_ > 0) {
        const int inner = std::max(0, rect_.Width() - 4);
        // Inside a 204-pixel-wide panel the track is 200 pixels, so a value of 50 fills 100 of
        // them.
        const int filled = inner * std::clamp(value_, 0, 100) / 100;
        canvas.FillRect(RectF(rect_.left + 2, rect_.bottom - 5, filled, 3), faded(Manager::GetSelectColor()));
    }
    TextLayout& layout = layout_;
    Font font;
    font.family = fontName;
    font.pixelSize = fontSize_;
    layout.SetFont(font);
    layout.SetText(text_);
    layout.SetWidth(rect_.Width());
    layout.SetAlign(TextAlign::Center);
    layout.SetWrap(TextWrap::WordWrap);
    const int height = layout.Size().y;
    canvas.PushClip(rect_);
    canvas.DrawText(layout, rect_.left, rect_.top + (rect_.Height() - height) / 2, faded(0xFFFFFFFF));
    canvas.PopClip();
}

}  // namespace Orv
