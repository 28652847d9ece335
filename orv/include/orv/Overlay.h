#pragma once

#include <functional>

#include "orv/Export.h"
#include "orv/Geometry.h"
#include "orv/String.h"
#include "orv/Text.h"

namespace Orv {

class Canvas;

// The window's message and progress overlay: a dark box with a centred text, a progress value that climbs
// towards its target in steps of 2 and a fade-out once it reaches 100. Kept apart from the window so the
// stepping can be driven by hand; the window supplies its timers and repaints through these hooks.
class ORV_API Overlay {
public:
    struct Hooks {
        std::function<void(unsigned id, unsigned elapseMs)> setTimer;
        std::function<void(unsigned id)> killTimer;
        std::function<void(const CRect& rect)> invalidate;  // an empty rect: the whole window
        std::function<CRect()> clientRect;
    };

    static constexpr unsigned kFadeTimer = 88;
    static constexpr unsigned kStepTimer = 99;
    static constexpr unsigned kDelayedFadeTimer = 66;

    explicit Overlay(Hooks hooks) : hooks_(std::move(hooks)) {}

    void SetMessage(const CString& text, CRect rect, int fontSize);
    void SetProgress(int target, const CString& text, CRect rect);
    // The overlay's timers; false for an id that is not one of them.
    bool OnTimer(unsigned id);

    bool IsShown() const { return !text_.empty() && alpha_ > 0; }
    const CString& GetText() const { return text_; }
    int GetAlpha() const { return alpha_; }
    int GetValue() const { return value_; }
    int GetTarget() const { return target_; }
    CRect GetRect() const { return rect_; }
    int GetFontSize() const { return fontSize_; }

    void Draw(Canvas& canvas, const CString& fontName);

private:
    Hooks hooks_;
    CString text_;
    CRect rect_;
    int fontSize_ = 16;
    int alpha_ = 0;
    int value_ = 0;
    int target_ = 0;
    bool progress_ = false;
    // Kept between paints: the overlay repaints every few milliseconds while it steps and fades.
    TextLayout layout_;
};

}  // namespace Orv
