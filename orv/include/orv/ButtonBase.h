#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "orv/MControlFont.h"
#include "orv/Text.h"

namespace Orv {

namespace detail {
class OwnedImage;
}  // namespace detail

// What every button shares: a visual state, a rendering cache that holds one slot per state side by side,
// the focus ring and the keyboard press.
//
// All slots are rendered together when the cache is invalid; a state change afterwards only shows another
// slot, so hover and press repaint without rendering anything again. Changes of content (title, image,
// colour) invalidate the cache and render every slot anew.
//
// Handlers write the button's own state before they notify the parent: a handler may disable, hide or
// delete the button (deletion is deferred until the dispatch returns, so the object is still there but
// removed, and nothing is written into it after the notification).
//
// Threads: every call comes from the user-interface thread; animation ticks arrive there too.
class ORV_API ButtonBase : public MControlFont {
public:
    ButtonBase(MObject* parent, unsigned id, CRect rect, int slots, int visible, int enabled);
    ~ButtonBase() override;

    void DrawControl(Canvas& canvas, CRect clip) override;
    int SetControlFocus(int focus) override;
    int OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) override;
    int OnControlSetCursor(unsigned flags, CPoint point) override;

    int GetState() const { return m_state; }
    int GetSlotCount() const { return m_slots; }
    // The slot shown now (the state, unless the member maps it, e.g. to the checked slot).
    virtual int ShownSlot() { return m_state; }
    // Whether the focus came from the keyboard and no press came since: Space and Enter act only then, and
    // only then is a ring shown.
    bool HasKeyboardFocus() const;
    // How many times all slots were rendered; a state change must not add to it.
    int GetRenderCount() const { return m_renders; }

    // Milliseconds for the timed members (countdown, long press); tests drive time through it. The default
    // is the monotonic clock.
    void SetTickSource(std::function<std::uint64_t()> source);
    std::uint64_t Now() const;

protected:
    // Draws one slot into the cache; box is the slot in cache coordinates (x = slot x width, y = 0).
    virtual void DrawSlot(Canvas& canvas, int slot, const CRect& box) = 0;
    // Space or Enter while the keyboard focus is here (or the shortcut, where it presses): returns whether it
    // was used.
    virtual int OnKeyPress() { return 0; }
    // Whether the shortcut key presses the button (check-like buttons) or is only taken (push buttons).
    virtual bool ShortcutPresses() const { return false; }

    // Shows another slot: repaints without rendering the cache again. Returns whether the state changed.
    bool SetState(int state);
    // Stores the state without a repaint (the caller repaints).
    void StoreState(int state) { m_state = state; }
    void SetSlotCount(int slots);
    bool IsInside(CPoint point) const { return GetRect().PtInRect(point) != 0; }
    // The release that ends a press of a plain button: the state follows the pointer and the click is told
    // last, only for a press that began and ended inside. Returns whether a click completed.
    int ReleasePress(CPoint point);

    // Frame `frame` of the state strip (frames side by side) as a nine-grid over box, or at its own size
    // at `at` when corner is negative. Nothing happens without a strip or with a frame outside it.
    void DrawStripFrame(Canvas& canvas, const Bitmap* strip, int frames, int frame, const CRect& box,
                        int corner) const;
    void DrawStripFrameAt(Canvas& canvas, const Bitmap* strip, int frames, int frame, CPoint at) const;
    void DrawOwnedFrame(Canvas& canvas, const detail::OwnedImage& image, int frame, const CRect& box,
                        int corner) const;
    // The title on one line in box, with "..." when it does not fit; vertically centred.
    void DrawTitle(Canvas& canvas, const CRect& box, Argb colour, TextAlign align, const CString& text);
    void DrawTitle(Canvas& canvas, const CRect& box, Argb colour, TextAlign align) {
        DrawTitle(canvas, box, colour, align, GetTitle());
    }
    TextLayout& TitleLayout(const CString& text, int width, TextAlign align);

    // A press began inside and has not been released yet.
    bool m_down = false;

private:
    int m_state = 0;
    int m_slots = 4;
    bool m_keyFocus = false;
    int m_renders = 0;
    std::function<std::uint64_t()> m_ticks;
    TextLayout m_titleLayout;
};

// A member of a radio group: the members of the same group class with the same group name under one parent
// (a panel's controls, or a dialog's top-level controls). Checking one clears the others.
class ORV_API GroupedButton {
public:
    virtual ~GroupedButton();
    void SetGroupName(const wchar_t* name) { m_group = name ? name : L""; }
    const CString& GetGroupName() const { return m_group; }
    // Check 0 and state 0, repainted: what a group reset does to each other member.
    virtual void ClearGroupCheck() = 0;
    // The class name that groups are formed within: a member's own class, unless it joins another class's
    // groups (the combo box that sits among the mouse-function buttons).
    virtual const wchar_t* GroupClass(MControl& self) const { return self.GetClassNameW(); }

protected:
    // Clears every other member of self's group; onlyLive skips hidden and disabled members.
    void ResetGroup(MControl& self, bool onlyLive = false);

private:
    CString m_group;
};

}  // namespace Orv
