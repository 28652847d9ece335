/*
 * A popup window that holds one list control, inset inside its client area. It passes the list's
 * click notifications on to its owner while it is not closing. When its window is destroyed it
 * detaches from the owner, tells the owner it closed with kClosedCode, and deletes itself once no
 * message dispatch is still running.
 */
#include "orv/ComboBoxWnd.h"

#include "orv/ComboBoxList.h"
#include "orv/Manager.h"
#include "orv/Notify.h"

namespace Orv {

CComboBoxWnd::CComboBoxWnd(MObject* owner, unsigned scrollV, unsigned scrollH) {
    SetParent(owner);
    GetPaintManager().SetBackColor(0x333333, ColorRefFromArgb(Manager::GetSelectColor()));
    SetScrollResID(scrollV, scrollH);
}

const wchar_t* CComboBoxWnd::GetClassNameW() {
    return L"CComboBoxWnd";
}

WindowHandle CComboBoxWnd::Create(WindowHandle ownerWindow, const CRect& rect) {
    return CreatePopup(ownerWindow, L"ComboWnd", rect);
}

void CComboBoxWnd::InitUI(CRect client) {
    SetLayeredWindow(1);
    // The list is inset 3 px at the sides and 6 px at the top and bottom. A client rect of
    // 0,0,200,100 gives 3,6,197,94.
    CreateControl(L"CComboBoxList", kListId,
                  CRect(client.left + 3, client.top + 6, client.right - 3, client.bottom - 6), L"", 1, 1);
}

CComboBoxList* CComboBoxWnd::GetList() {
    MControl* list = GetControl(kListId);
    // Returns null when no control has kListId or when that control is of another class.
    return list && list->IsClass(L"CComboBoxList") ? static_cast<CComboBoxList*>(list) : nullptr;
}

LResult CComboBoxWnd::OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) {
    if (id == kListId && code == NOTIFY_CLICK && !IsClosing())
        return SendMessageToParent(code, unsigned(wParam), long(lParam));
    return 0;
}

int CComboBoxWnd::PostNcDestroy() {
    // The owner hears of it once; after a choice it has already let go.
    MObject* owner = GetParent();
    SetParent(nullptr);
    if (owner) owner->OnBaseMessage(0, kClosedCode, 0, 0);
    // PostNcDestroy is reached from inside a message dispatch, so deletion goes through
    // DeleteWhenIdle instead of a direct delete.
    DeleteWhenIdle();
    return 1;
}

}  // namespace Orv
