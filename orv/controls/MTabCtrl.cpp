#include "orv/MTabCtrl.h"

#include <algorithm>
#include <string_view>

#include "controls/PictureDrawing.h"
#include "orv/Canvas.h"
#include "orv/ControlFactory.h"
#include "orv/Manager.h"
#include "orv/Messages.h"
#include "orv/Notify.h"
#include "orv/Render.h"
#include "orv/ResourceCache.h"

namespace Orv {

namespace {

constexpr Argb kStripColour = 0xFF1A1A1A;
constexpr Argb kHotColour = 0xFF2A2A2A;
constexpr Argb kColumnHotLift = 0x10FFFFFF;
constexpr Argb kColumnSelectedLift = 0x1CFFFFFF;
constexpr int kDefaultTabHeight = 32;
constexpr int kMarkHeight = 2;
// The icon's distance from the top of its tab.
constexpr int kIconTop = 10;
// The background strip's corners keep their size, so its selected mark keeps its height on any tab.
constexpr int kBackgroundCorner = 4;

// An icon strip as a tab keeps it; left empty when the file is missing or narrower than its frames, so
// that no frame of no width is ever cut from it.
void LoadIcon(TabItemInfo& item, const wchar_t* file, int frames) {
    if (!file || !*file) return;
    const CString name(file);
    Image icon = MRender::LoadImageFromFile(name.front() == L'/' ? name : GetSkinFolder() + name);
    frames = std::max(frames, 1);
    if (icon.IsEmpty() || icon.Width() < frames) return;
    item.frames = frames;
    item.frameWidth = icon.Width() / frames;
    item.frameHeight = icon.Height();
    item.icon = std::move(icon);
}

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

int MTabCtrl::InsertItem(unsigned itemId, const wchar_t* text, const wchar_t* icon, MControl* page,
                         int frames, int width) {
    TabItemInfo item;
    item.itemId = itemId;
    item.text = text ? text : L"";
    item.page = page;
    LoadIcon(item, icon, frames);
    const int tabWidth = width > 0 ? width : item.frameWidth;
    m_items.push_back(std::move(item));
    if (tabWidth > 0 && m_preferredWidth == 0) m_preferredWidth = tabWidth;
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

int MTabCtrl::GetCtrlHeight() const {
    if (m_tabHeight > 0) return m_tabHeight;
    // A first tab without an icon would give tabs no height that nobody could click.
    const int iconHeight = m_items.empty() ? 0 : m_items.front().frameHeight;
    return iconHeight > 0 ? iconHeight : kDefaultTabHeight;
}

void MTabCtrl::SetVertical(int vertical) {
    m_vertical = vertical ? 1 : 0;
    Layout();
}

void MTabCtrl::SetItemHeight(int preferred, int minimum, int refresh) {
    int height = preferred;
    if (!m_items.empty() && minimum > 0) {
        const int available = (GetRect().Height() - m_padTop - m_padBottom) / GetItemCount();
        height = available >= preferred ? preferred : std::max(available, minimum);
    }
    if (height == m_tabHeight) return;
    m_tabHeight = height;
    if (refresh) Layout();
}

void MTabCtrl::Layout() {
    const CRect rect = GetRect();
    const int height = GetCtrlHeight();
    int x = rect.left + m_padLeft;
    int y = rect.top + m_padTop;
    for (TabItemInfo& item : m_items) {
        item.rect = item.visible ? CRect(x, y, x + m_tabWidth, y + height) : CRect();
        if (!item.visible) continue;
        if (m_vertical)
            y += height;
        else
            x += m_tabWidth;
    }
    if (m_hot >= GetItemCount()) m_hot = -1;
    if (m_tipIndex >= GetItemCount()) m_tipIndex = -1;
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
    if (m_tipIndex >= index) m_tipIndex = -1;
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

LResult MTabCtrl::OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) {
    // The pages sit inside the strip, so without this the controls of every page would speak to no one.
    MObject* parent = GetParantObject();
    return parent ? parent->OnBaseMessage(id, code, wParam, lParam) : 0;
}

MControl* MTabCtrl::CreatePanel(const wchar_t* className, unsigned id, CRect rect) {
    if (!className || std::wstring_view(className) != L"MTabLayout") return nullptr;
    MadeControl made = ControlRegistry::Make(FactoryScope::Panel, className, ControlArgs{this, id, rect});
    if (!made.control) return nullptr;
    // Attached as the strip is, so that what is built on the page can load its images at once.
    if (ControlHost* host = GetManager()) {
        made.control->SetManager(host);
        made.control->InitControl(host);
    }
    return AddControl(std::move(made), 1);
}

int MTabCtrl::HotTabAt(CPoint point) const {
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_items[std::size_t(i)].visible && m_items[std::size_t(i)].rect.PtInRect(point)) return i;
    return -1;
}

int MTabCtrl::OnControlMouseMove(unsigned, CPoint point) {
    const int hot = HotTabAt(point);
    if (hot != m_hot) {
        m_hot = hot;
        UpdateControl(1, 0);
    }
    // The text is not drawn on the tab, so the tooltip is the only place it shows; it is asked for once
    // per tab entered rather than on every move.
    if (hot >= 0 && hot != m_tipIndex) {
        m_tipIndex = hot;
        const TabItemInfo& item = m_items[std::size_t(hot)];
        if (!item.text.empty())
            SetTooltip(item.text, item.rect);
        else
            ClearTooltip();
    } else if (hot < 0 && m_tipIndex >= 0) {
        m_tipIndex = -1;
        ClearTooltip();
    }
    return hot >= 0 ? 1 : 0;
}

int MTabCtrl::OnCheckMouseResponse(unsigned, CPoint point) {
    // On the strip only the tabs take the pointer, so a press beside them reaches what lies below; under
    // the strip the pages do.
    const CRect rect = GetRect();
    if (m_vertical) {
        const int stripRight = rect.left + m_padLeft + m_tabWidth;
        return point.x >= stripRight || HotTabAt(point) >= 0 ? 1 : 0;
    }
    const int stripBottom = rect.top + m_padTop + GetCtrlHeight();
    if (point.y < stripBottom) return HotTabAt(point) >= 0 ? 1 : 0;
    return 1;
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
    const unsigned back = m_vertical ? Vk::Up : Vk::Left;
    const unsigned forward = m_vertical ? Vk::Down : Vk::Right;
    if (IsEnabled() && IsFocused() && modifiers == 0 && (vk == back || vk == forward)) {
        const int step = vk == back ? -1 : 1;
        for (int i = m_selected + step; i >= 0 && i < GetItemCount(); i += step)
            if (Selectable(i)) {
                SetSelectItem(i);
                break;
            }
        return 1;
    }
    return MControlFont::OnControlKeyDown(vk, repeat, modifiers);
}

void MTabCtrl::DrawTab(Canvas& canvas, const TabItemInfo& item, bool selected, bool highlighted) const {
    const Bitmap* background = GetStateImage();
    const int frames = GetFrames();
    if (background && !background->IsNull() && frames > 0 && background->Width() >= frames) {
        const int width = background->Width() / frames;
        const int frame = selected && frames > 1 ? 1 : 0;
        detail::DrawFrameGrid(
            canvas, *background, CRect(frame * width, 0, (frame + 1) * width, background->Height()),
            item.rect, Borders{kBackgroundCorner, kBackgroundCorner, kBackgroundCorner, kBackgroundCorner});
    } else {
        // A column stands on a background of its own: its tabs are only lifted where the pointer or the
        // selection is.
        if (!m_vertical)
            canvas.FillRect(item.rect, highlighted ? kHotColour : kStripColour);
        else if (highlighted)
            canvas.FillRect(item.rect, selected ? kColumnSelectedLift : kColumnHotLift);
        if (selected) {
            const CRect& r = item.rect;
            canvas.FillRect(m_vertical ? CRect(r.left, r.top, r.left + kMarkHeight + 1, r.bottom)
                                       : CRect(r.left, r.bottom - kMarkHeight, r.right, r.bottom),
                            Manager::GetSelectColor());
        }
    }
    if (item.icon.IsEmpty()) return;
    const int frame = highlighted && item.frames > 1 ? 1 : 0;
    const CRect source(frame * item.frameWidth, 0, (frame + 1) * item.frameWidth, item.frameHeight);
    const int x = item.rect.left + (item.rect.Width() - item.frameWidth) / 2;
    // In a column the tab is roomy enough to centre the icon both ways.
    const int y =
        m_vertical ? item.rect.top + (item.rect.Height() - item.frameHeight) / 2 : item.rect.top + kIconTop;
    // Tabs as high as their icons (tab height 0) let the icon hang below the tab; it is still never drawn
    // outside the control.
    canvas.PushClip(GetRect());
    canvas.DrawBitmap(item.icon.GetBitmap(), source, RectF(x, y, item.frameWidth, item.frameHeight));
    canvas.PopClip();
}

void MTabCtrl::DrawControl(Canvas& canvas, CRect) {
    for (int i = 0; i < GetItemCount(); ++i) {
        const TabItemInfo& item = m_items[std::size_t(i)];
        if (!item.visible || item.rect.IsRectEmpty()) continue;
        const bool selected = i == m_selected;
        DrawTab(canvas, item, selected, selected || i == m_hot);
    }
}

}  // namespace Orv
