#pragma once

#include <map>

#include "orv/MControlFont.h"
#include "orv/MPopupWnd.h"

namespace Orv {

// One row of a MenuWnd: a text in the menu's font with a hover fill, a check mark for checked items, or a
// thin separator line. Frames: 0 normal, 1 hover, 2 pressed, 3 disabled. A release inside notifies the
// menu with NOTIFY_CLICK; the state is set first, so a handler may close the menu.
class ORV_API MenuItem : public MControlFont {
public:
    MenuItem(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

    const wchar_t* GetClassNameW() override;
    void DrawControl(Canvas& canvas, CRect clip) override;
    void SetControlEnabled(int enabled) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;

    int GetCheck() const { return m_check; }
    // Only a checkable item, and only while enabled; returns the check state after the call.
    int SetCheck(int check);
    // Sets the check whatever the item is (the menu's SetItemCheck).
    void SetControlCheck(int check);
    void SetCheckable(int checkable) { m_checkable = checkable ? 1 : 0; }
    int IsCheckable() const { return m_checkable; }
    int ResetGroupCheck() { return 1; }
    CString GetGroupValue() const { return {}; }
    MObject* GetParentMenu() const { return nullptr; }
    void ShowPopupMenu() {}

    void SetSeparator(int separator);
    int IsSeparator() const { return m_separator; }
    int GetState() const { return m_state; }
    void SetTextOffset(int offset);
    void SetHoverInset(int inset);
    void SetHoverColor(Argb color);
    void SetHoverImage(const CString& file);
    void SetCheckImage(const CString& file);

private:
    void SetState(int state);

    int m_state = 0;
    int m_check = 0;
    int m_checkable = 0;
    int m_separator = 0;
    int m_textOffset = 5;
    int m_hoverInset = 0;
    Argb m_hoverColor;
    const Bitmap* m_hoverImage = nullptr;
    const Bitmap* m_checkImage = nullptr;
};

// The library's own drawn menu. Create opens it at a screen point (kept on the screen), AddMenu and
// AddSeparator append rows and lay it out again. Choosing an item posts (message, 0, item id) to the
// owner window and closes the menu; the menu deletes itself once its window is gone, never inside a
// handler of its own (see MPopupWnd). Make it with new; after Create it owns itself.
class ORV_API MenuWnd : public MPopupWnd {
public:
    static constexpr int kItemHeight = 25;
    static constexpr int kSeparatorHeight = 4;

    explicit MenuWnd(MObject* parent);

    const wchar_t* GetClassNameW() override;
    void InitUI(CRect client) override;
    LResult OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) override;
    int PostNcDestroy() override;

    // Null when no window could be made; the caller then still owns (and deletes) the object.
    WindowHandle Create(WindowHandle owner, CPoint pt, unsigned message, int width);
    WindowHandle Create(WindowHandle owner, CPoint pt, unsigned message);
    WindowHandle Create(WindowHandle owner, CPoint pt, unsigned message, const CString& backImage,
                        int backParam, int width, int backMode);

    // Each returns -1, as the callers expect.
    int AddMenu(const CString& text, unsigned id, const CString& image, int, int);
    int AddMenu(const CString& text, unsigned id, int imageResId, int, int);
    int AddSeparator(unsigned id, const CString& image);

    // Per item, by identifier. Applied at once to an existing item, else kept until the item is added.
    void SetItemTitle(unsigned id, const CString& title);
    void SetItemVisible(unsigned id, int visible);
    void SetItemEnable(unsigned id, int enabled);
    void SetItemCheck(unsigned id, int check);
    MenuItem* GetItem(unsigned id);

    // Lays the rows out top to bottom and fits the window to them, kept on the screen.
    void SetMenuPoint();

    void SetItemHeight(int height) { itemHeight_ = height > 0 ? height : kItemHeight; }
    void SetMargins(int top, int bottom) {
        topMargin_ = top;
        bottomMargin_ = bottom;
    }
    void SetHoverImage(const CString& file) { hoverImage_ = file; }
    void SetCheckImage(const CString& file) { checkImage_ = file; }
    int GetMenuWidth() const { return width_; }

private:
    struct PendingChange {
        bool hasTitle = false;
        CString title;
        int visible = -1;
        int enabled = -1;
        int check = -1;
    };
    MenuItem* AddRow(const CString& text, unsigned id, bool separator);
    void Apply(MenuItem& item, const PendingChange& change);

    WindowHandle owner_;
    unsigned message_ = 0;
    CPoint point_;
    int width_ = 300;
    int itemHeight_ = kItemHeight;
    int textOffset_ = 5;
    int hoverInset_ = 0;
    int topMargin_ = 6;
    int bottomMargin_ = 6;
    CString hoverImage_;
    CString checkImage_;
    std::map<unsigned, PendingChange> pending_;
};

}  // namespace Orv
