#pragma once

#include "orv/MPopupWnd.h"

namespace Orv {

class CComboBoxList;

// A combo box's drop-down: a popup holding one CComboBoxList (identifier kListId). A choice in the list is
// passed to the owner as OnBaseMessage(0, NOTIFY_CLICK, row, CComboBoxList::kChoiceTag); a drop-down that
// goes by other means (a press outside, Esc, the window losing the focus) tells the owner
// OnBaseMessage(0, kClosedCode, 0, 0).
//
// It deletes itself once its window is gone, never inside a handler of its own. The owner that dies or
// closes it first calls DropOwner, so nothing ever reaches an owner that is gone or half-destroyed.
class ORV_API CComboBoxWnd : public MPopupWnd {
public:
    static constexpr unsigned kListId = 88;
    static constexpr unsigned kClosedCode = 22;

    CComboBoxWnd(MObject* owner, unsigned scrollV, unsigned scrollH);

    const wchar_t* GetClassNameW() override;
    void InitUI(CRect client) override;
    LResult OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) override;
    int PostNcDestroy() override;

    // Makes the window at rect (screen coordinates) beside the anchor, hidden; null when it cannot be made
    // (the caller then still owns and deletes the object).
    WindowHandle Create(WindowHandle ownerWindow, const CRect& rect);
    CComboBoxList* GetList();
    void DropOwner() { SetParent(nullptr); }
    // Hides the drop-down now; its window goes once the dispatch that closed it has returned.
    void Dismiss() { RequestClose(); }
};

}  // namespace Orv
