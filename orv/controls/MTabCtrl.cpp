#include "orv/MTabCtrl.h"

#include <algorithm>
#include <string_view>

#include "orv/Canvas.h"
#include "orv/ControlFactory.h"
#include "orv/Manager.h"
#include "orv/Messages.h"
#include "orv/Notify.h"

namespace Orv {

namespace {

constexpr Argb kStripColour = 0xFF1A1A1A;
constexpr Argb kHotColour = 0xFF2A2A2A;
constexpr int kDefaultTabHeight = 32;
constexpr int kMarkHeight = 2;

}  // namespace

const wchar_t* MTabLayout::GetClassNameW() {
    return L"MTabLayout";
}

void MTabLayout::SetControlRect(CRect rect) {
    MControl::SetControlRect(rect);
}

MTabCtrl::MTabCtrl(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, visible, enabled) {}

const wchar_t* MTabCtrl::GetClassNameW() {
    return L"MTabCtrl";
}

void MTabCtrl::SetControlRect(CRect rect) {
    MControlFont::SetControlRect(rect);
    SetItemWidth(m_preferredWidth, m_minimumWidth, 0);
    Layout();
}

bool MTabCtrl::Selectable(int index) const {
    return index >= 0 && index < GetItemCount() && m_items[std::size_t(index)].visible;
}

const TabItemInfo* MTabCtrl::GetItemInfo(int index) const {
    return index >= 0 && index < GetItemCount() ? &m_items[std::size_t(index)] : nullptr;
}

unsigned MTabCtrl::GetItemID(int index) const {
    const TabItemInfo* item = GetItemInfo(index);
    return item ? item->itemId : 0;
}

int MTabCtrl::GetItemVisible(int index) const {
    const TabItemInfo* item = GetItemInfo(index);
    return item ? item->visible : 0;
}

int MTabCtrl::SetItemText(int index, CString text) {
    if (!GetItemInfo(index)) return 0;
    m_items[std::size_t(index)].text = std::move(text);
    return 1;
}

int MTabCtrl::InsertItem(unsigned itemId, const wchar_t* text, const wchar_t*, MControl* page, int,
                         int width) {
    TabItemInfo item;
    item.itemId = itemId;
    item.text = text ? text : L"";
    item.page = page;
    m_items.push_back(std::move(item));
    if (width > 0 && m_preferredWidth == 0) m_preferredWidth = width;
    // Until a tab is selected its page stays hidden, so no two pages ever show together.
    if (page && int(m_items.size()) - 1 != m_selected) page->SetControlVisible(0);
    SetItemWidth(m_preferredWidth, m_minimumWidth, 0);
    Layout();
    return 1;
}

void MTabCtrl::SetItemWidth(int preferred, int minimum, int refresh) {
    m_preferredWidth = preferred;
    m_minimumWidth = minimum;
    int width = preferred;
    if (!m_items.empty() && minimum > 0) {
        const int available = (GetRect().Width() - m_padLeft - m_padRight) / GetItemCount();
        width = available >= preferred ? preferred : std::max(available, minimum);
    }
    if (width == m_tabWidth) return;
    m_tabWidth = width;
    if (refresh) Layout();
}

void MTabCtrl::Layout() {
    const CRect rect = GetRect();
    const int height = m_tabHeight > 0 ? m_tabHeight : kDefaultTabHeight;
    int x = rect.left + m_padLeft;
    const int y = rect.top + m_padTop;
    for (TabItemInfo& item : m_items) {
        item.rect = item.visible ? CRect(x, y, x + m_tabWidth, y + height) : CRect();
        if (item.visible) x += m_tabWidth;
    }
    if (m_hot >= GetItemCount()) m_hot = -1;
    UpdateControl(1, 0);
}

void MTabCtrl::ShowPages(int on) {
    for (int i = 0; i < GetItemCount(); ++i) {
        MControl* page = m_items[std::size_t(i)].page;
        if (!page) continue;
        const int visible = on && i == m_selected ? 1 : 0;
        if (!page->IsVisible() == !visible) continue;
        page->SetControlVisible(visible);
        page->UpdateControl(1, 0);
    }
}

int MTabCtrl::SetSelectItem(int index) {
    const int previous = m_selected;
    if (!Selectable(index)) return previous;
    m_previous = previous;
    m_selected = index;
    m_hot = -1;
    ShowPages(1);
    UpdateControl(1, 0);
    SendMessageW(NOTIFY_CLICK, WParam(index));
    return previous;
}

int MTabCtrl::VisibleNeighbour(int index) const {
    for (int i = index; i < GetItemCount(); ++i)
        if (Selectable(i)) return i;
    for (int i = std::min(index, GetItemCount()) - 1; i >= 0; --i)
        if (Selectable(i)) return i;
    return -1;
}

void MTabCtrl::SetItemVisible(int index, int visible) {
    if (!GetItemInfo(index)) return;
    m_items[std::size_t(index)].visible = visible ? 1 : 0;
    Layout();
    if (!visible && index == m_selected) {
        const int next = VisibleNeighbour(index);
        if (next >= 0) {
            SetSelectItem(next);
        } else {
            m_selected = -1;
            ShowPages(1);
        }
    }
}

void MTabCtrl::DeleteItem(int index) {
    if (!GetItemInfo(index)) return;
    MControl* page = m_items[std::size_t(index)].page;
    const bool wasSelected = index == m_selected;
    m_items.erase(m_items.begin() + index);
    if (m_selected > index) --m_selected;
    if (m_hot >= index) m_hot = -1;
    if (wasSelected) m_selected = -1;
    if (page) {
        page->SetControlVisible(0);
        // Only a page the strip made is its child; the others belong to whoever made them.
        for (MControl* child : GetControls())
            if (child == page) RemoveControl(page);
    }
    SetItemWidth(m_preferredWidth, m_minimumWidth, 0);
    Layout();
    if (wasSelected) {
        const int next = VisibleNeighbour(index);
        if (next >= 0) SetSelectItem(next);
    }
}

void MTabCtrl::SetTabCtrlVisible(int visible) {
    ShowPages(visible);
}

MControl* MTabCtrl::CreatePanel(const wchar_t* className, unsigned id, CRect rect) {
    if (!className || std::wstring_view(className) != L"MTabLayout") return nullptr;
    MadeControl made = ControlRegistry::Make(FactoryScope::Panel, className, ControlArgs{this, id, rect});
    if (!made.control) return nullptr;
    return AddControl(std::move(made), 1);
}

int MTabCtrl::OnControlMouseMove(unsigned, CPoint point) {
    int hot = -1;
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_items[std::size_t(i)].visible && m_items[std::size_t(i)].rect.PtInRect(point)) {
            hot = i;
            break;
        }
    if (hot != m_hot) {
        m_hot = hot;
        UpdateControl(1, 0);
    }
    return hot >= 0 ? 1 : 0;
}

int MTabCtrl::OnControlLButtonDown(unsigned flags, CPoint point) {
    if (!IsEnabled()) return 0;
    OnControlMouseMove(flags, point);
    if (m_hot < 0) return 0;
    SetSelectItem(m_hot);
    return 1;
}

int MTabCtrl::SetControlFocus(int focus) {
    SetFocusedFlag(focus && IsVisible() && IsEnabled() ? 1 : 0);
    return MControlFont::SetControlFocus(focus);
}

int MTabCtrl::OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) {
    if (IsEnabled() && IsFocused() && modifiers == 0 && (vk == Vk::Left || vk == Vk::Right)) {
        const int step = vk == Vk::Left ? -1 : 1;
        for (int i = m_selected + step; i >= 0 && i < GetItemCount(); i += step)
            if (Selectable(i)) {
                SetSelectItem(i);
                break;
            }
        return 1;
    }
    return MControlFont::OnControlKeyDown(vk, repeat, modifiers);
}

void MTabCtrl::DrawControl(Canvas& canvas, CRect) {
    for (int i = 0; i < GetItemCount(); ++i) {
        const TabItemInfo& item = m_items[std::size_t(i)];
        if (!item.visible || item.rect.IsRectEmpty()) continue;
        canvas.FillRect(item.rect, i == m_hot || i == m_selected ? kHotColour : kStripColour);
        if (i == m_selected)
            canvas.FillRect(
                CRect(item.rect.left, item.rect.bottom - kMarkHeight, item.rect.right, item.rect.bottom),
                Manager::GetSelectColor());
    }
}

}  // namespace Orv
