#pragma once

#include <cstdint>

#include "orv/MButton.h"

namespace Orv {

// Where a bubble tip stands beside its button: 0 none, 1 at the right edge, 2 at the left edge.
enum AIRBLADDER_MODE { AIRBLADDER_NONE = 0, AIRBLADDER_RIGHT = 1, AIRBLADDER_LEFT = 2 };

// A push button whose frames are drawn at their own size (not stretched), with an optional icon over
// every slot and no text. With a bubble mode, hovering shows the title in a bubble tip beside it.
class ORV_API CImageButton : public MButton {
public:
    CImageButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text = L"", int visible = 1,
                 int enabled = 1);
    const wchar_t* GetClassNameW() override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    void SetAlrBladderMode(AIRBLADDER_MODE mode) { m_bubbleMode = mode; }

protected:
    void DrawSlot(Canvas& canvas, int slot, const CRect& box) override;

private:
    void FollowState();

    AIRBLADDER_MODE m_bubbleMode = AIRBLADDER_NONE;
    bool m_bubbleShown = false;
};

// Drawn as CImageButton; while it is held, NOTIFY_LONGPRESS repeats every 300 ms (on the animation
// timer, which the button joins when pressed).
class ORV_API LongPressButton : public CImageButton {
public:
    LongPressButton(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
    const wchar_t* GetClassNameW() override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    void SetControlEnabled(int enabled) override;
    int OnControlTimer() override;
    int IsTimerActive() override;
    bool IsHeld() const { return m_held; }

private:
    bool m_held = false;
    std::uint64_t m_pressedAt = 0;
};

// The help mark: one image stretched over the button, no states, no notifications; hovering shows the
// title in a bubble tip.
class ORV_API CHelpButton : public ButtonBase {
public:
    CHelpButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text = L"", int visible = 1,
                int enabled = 1);
    const wchar_t* GetClassNameW() override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    void SetAirbladderMode(AIRBLADDER_MODE mode) { m_bubbleMode = mode; }
    bool IsBubbleShown() const { return m_bubbleShown; }

protected:
    void DrawSlot(Canvas& canvas, int slot, const CRect& box) override;

private:
    AIRBLADDER_MODE m_bubbleMode = AIRBLADDER_RIGHT;
    bool m_bubbleShown = false;
};

}  // namespace Orv
