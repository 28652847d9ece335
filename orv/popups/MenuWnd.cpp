/*
 * A popup menu built from MenuItem rows. Each row change stacks the rows top to bottom, then
 * resizes and places the window next to point_. Title, enable, check and visibility changes are
 * stored in pending_ by item id. They are re-applied when a row is created and in InitUI, so
 * settings made before the rows or the window exist still take effect. Any notification from a row
 * posts message_ to the owner with the item id, and a click also closes the menu.
 */
#include "orv/MenuWnd.h"

#include <algorithm>

#include "orv/Manager.h"
#include "orv/Notify.h"
#include "orv/Popup.h"

namespace Orv {

MenuWnd::MenuWnd(MObject* parent) {
    SetParent(parent);
    transparencyKey_ = 0xFFFFFF;
    // Roomier than the classic 5 and 0: the hover fill is a rounded bar inside the menu's frame.
    textOffset_ = 12;
    hoverInset_ = 4;
}

const wchar_t* MenuWnd::GetClassNameW() {
    return L"MenuWnd";
}

void MenuWnd::InitUI(CRect) {
    // Every stored change is replayed onto the rows once the window's UI starts.
    for (auto& [id, change] : pending_)
        if (MenuItem* item = GetItem(id)) Apply(*item, change);
}

WindowHandle MenuWnd::Create(WindowHandle owner, CPoint pt, unsigned message, int width) {
    // A menu that is already open is returned as it is, and the new arguments are ignored.
    if (IsWindow()) return GetSafeHwnd();
    // A width of zero or less keeps the previous width.
    width_ = width > 0 ? width : width_;
    owner_ = owner;
    message_ = message;
    point_ = pt;
    GetPaintManager().SetBackColor(0x333333, ColorRefFromArgb(Manager::GetSelectColor()));
    const WindowHandle window =
        CreatePopup(owner, L"Menu Window", CRect(pt.x, pt.y, pt.x + width_, pt.y + width_));
    if (window.IsNull()) return window;
    SetMenuPoint();
    ShowWindow(ShowCommand::ShowNoActivate);
    return window;
}

WindowHandle MenuWnd::Create(WindowHandle owner, CPoint pt, unsigned message) {
    return Create(owner, pt, message, width_);
}

WindowHandle MenuWnd::Create(WindowHandle owner, CPoint pt, unsigned message, const CString& backImage,
                             int backParam, int width, int backMode) {
    if (!backImage.empty()) {
        // Background settings change only when an image is given.
        LoadBKImage(backImage);
        SetBackMode(backMode, backParam);
    }
    return Create(owner, pt, message, width);
}

MenuItem* MenuWnd::AddRow(const CString& text, unsigned id, bool separator) {
    // Rows start with an empty rect, and SetMenuPoint lays them out.
    auto* item = static_cast<MenuItem*>(CreateControl(L"MenuItem", id, CRect(), text.c_str(), 1, 1));
    if (!item) return nullptr;
    item->SetFont(Manager::GetFontName().c_str(), 14, 0);
    if (separator) item->SetSeparator(1);
    // Changes stored before this row existed are applied to it now.
    if (auto it = pending_.find(id); it != pending_.end()) Apply(*item, it->second);
    return item;
}

int MenuWnd::AddMenu(const CString& text, unsigned id, const CString& image, int, int) {
    if (MenuItem* item = AddRow(text, id, false); item && !image.empty()) item->SetImage(image.c_str(), 4);
    SetMenuPoint();
    return -1;
}

int MenuWnd::AddMenu(const CString& text, unsigned id, int imageResId, int, int) {
    if (MenuItem* item = AddRow(text, id, false); item && imageResId != -1)
        item->SetImage(unsigned(imageResId), L"PNG", 4);
    SetMenuPoint();
    return -1;
}

int MenuWnd::AddSeparator(unsigned id, const CString& image) {
    if (MenuItem* item = AddRow(L"", id, true); item && !image.empty()) item->SetImage(image.c_str(), 1);
    SetMenuPoint();
    return -1;
}

MenuItem* MenuWnd::GetItem(unsigned id) {
    for (MControl* c : GetPaintManager().GetControls())
        if (c->GetControlID() == id && c->IsClass(L"MenuItem")) return static_cast<MenuItem*>(c);
    return nullptr;
}

void MenuWnd::Apply(MenuItem& item, const PendingChange& change) {
    if (change.hasTitle) item.SetControlTitle(change.title.c_str());
    if (change.enabled >= 0) item.SetControlEnabled(change.enabled);
    if (change.check >= 0) item.SetControlCheck(change.check);
    if (change.visible >= 0) item.SetControlVisible(change.visible);
}

void MenuWnd::SetItemTitle(unsigned id, const CString& title) {
    // operator[] creates a record for ids that have no row yet.
    PendingChange& change = pending_[id];
    change.hasTitle = true;
    change.title = title;
    if (MenuItem* item = GetItem(id)) item->SetControlTitle(title.c_str());
}

void MenuWnd::SetItemVisible(unsigned id, int visible) {
    pending_[id].visible = visible ? 1 : 0;
    if (MenuItem* item = GetItem(id)) {
        item->SetControlVisible(visible ? 1 : 0);
        // Only a visibility change needs the rows laid out again.
        SetMenuPoint();
    }
}

void MenuWnd::SetItemEnable(unsigned id, int enabled) {
    pending_[id].enabled = enabled ? 1 : 0;
    if (MenuItem* item = GetItem(id)) item->SetControlEnabled(enabled ? 1 : 0);
}

void MenuWnd::SetItemCheck(unsigned id, int check) {
    pending_[id].check = check ? 1 : 0;
    if (MenuItem* item = GetItem(id)) item->SetControlCheck(check ? 1 : 0);
}

void MenuWnd::SetMenuPoint() {
    // Both margins default to 2 px when unset.
    int y = topMargin_ > 0 ? topMargin_ : 2;
    for (MControl* c : GetPaintManager().GetControls()) {
        if (!c->IsClass(L"MenuItem")) {
            // Other controls with id -1 take a separator's line and height.
            if (c->GetControlID() == unsigned(-1)) {
                c->SetControlRect(CRect(textOffset_ + 4, y + 1, width_ - 9, y + 2));
                y += kSeparatorHeight;
            }
            continue;
        }
        auto* item = static_cast<MenuItem*>(c);
        if (!item->IsVisible()) {
            // A hidden row gets an empty rect and adds no height.
            item->SetControlRect(CRect());
        } else if (item->IsSeparator()) {
            // A separator is a 1 px line inset by the text offset and takes kSeparatorHeight.
            item->SetControlRect(CRect(textOffset_ + 1, y + 1, width_ - textOffset_ - 1, y + 2));
            y += kSeparatorHeight;
        } else {
            // With margins 2, two rows of height h and one separator, the menu is
            // 2+2h+kSeparatorHeight+2 tall.
            item->SetControlRect(CRect(2, y, width_ - 2, y + itemHeight_));
            y += itemHeight_;
            item->SetTextOffset(textOffset_);
            item->SetHoverInset(hoverInset_);
            if (!hoverImage_.empty())
                item->SetHoverImage(hoverImage_);
            else
                item->SetHoverColor(Manager::GetSelectColor());
            item->SetCheckImage(checkImage_);
        }
    }
    y += bottomMargin_ > 0 ? bottomMargin_ : 2;
    if (!IsWindow()) return;
    // The anchor is a zero-size rect at the requested point.
    MoveWindow(PlacePopupOnScreen(CRect(point_.x, point_.y, point_.x, point_.y), CPoint(width_, y)));
    InvalidateRect(GetClientRect());
}

LResult MenuWnd::OnMessage(unsigned id, unsigned code, WParam wParam, LParam) {
    if (IsClosing()) return 0;
    // Every notification is posted with the item id in lParam, not only clicks.
    owner_.Post(message_, wParam, LParam(id));
    // A chosen item ends the menu: hidden now, gone once this dispatch has returned.
    if (code == NOTIFY_CLICK) RequestClose();
    return 0;
}

int MenuWnd::PostNcDestroy() {
    // Deletion waits until the menu's dispatches have unwound.
    DeleteWhenIdle();
    return 1;
}

}  // namespace Orv
