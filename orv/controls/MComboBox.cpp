/*
 * A drop-down selector. MComboBox keeps its own entries (text, icon, colour, data) and the
 * selected index, and shows the selected text in a field drawn from a four-frame skin strip or a
 * built-in rounded look. A click or an opening key creates a CComboBoxWnd popup, fills it from the
 * entries and keeps it in m_dropDown. CloseDropDown clears that pointer and unlinks the popup, and
 * the popup's close code and choice notice come back through OnMessage. A choice, or an arrow-key
 * change while the popup is closed, reaches the parent as NOTIFY_CLICK with the index. MComboBox2
 * adds a group check under "MouseFunction" and its own field look.
 */
#include "orv/MComboBox.h"

#include <algorithm>

#include "orv/Canvas.h"
#include "orv/ComboBoxList.h"
#include "orv/ComboBoxWnd.h"
#include "orv/Manager.h"
#include "orv/Messages.h"
#include "orv/Notify.h"
#include "orv/PaintManager.h"

namespace Orv {

namespace {

constexpr int kFrames = 4;
constexpr int kDisabled = 3;
constexpr unsigned kAltModifier = 0x12;
// F4 is taken as three key codes after F1.
constexpr unsigned kF4 = Vk::F1 + 3;
constexpr Argb kFieldColour = 0xFF26272E;
constexpr Argb kFieldHover = 0xFF30313A;
constexpr Argb kBorderColour = 0xFF3A3B45;
constexpr Argb kArrowColour = 0xFFB8BCC8;
constexpr Argb kRingColour = 0xFFFFFFFF;

// The arrow the built-in look draws at the field's right: a chevron, pointing up while the list is open.
void DrawChevron(Canvas& canvas, const CRect& field, bool up, Argb colour) {
    // The chevron is centred 17.5 px in from the field's right edge and spans 9 by 5 px.
    const double cx = field.right - 17.5;
    const double cy = field.top + field.Height() / 2.0;
    const double dy = up ? -2.5 : 2.5;
    const PointF points[] = {{cx - 4.5, cy - dy}, {cx, cy + dy}, {cx + 4.5, cy - dy}};
    canvas.StrokePolyline(points, colour, 1.6);
}

}  // namespace

MComboBox::MComboBox(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, visible, enabled) {
    SetTabStop(1);
    m_textLayout.SetWrap(TextWrap::SingleLineEllipsis);
    // Runs the text rect calculation for the first time.
    SetControlRect(rect);
}

MComboBox::~MComboBox() {
    // A popup still open is unlinked and dismissed before the box goes.
    CloseDropDown();
}

const wchar_t* MComboBox::GetClassNameW() {
    return L"MComboBox";
}

void MComboBox::SetControlRect(CRect rect) {
    MControlFont::SetControlRect(rect);
    // The rect is inset by the margins, plus 6 px more on the left. Example: rect (0,0,120,24)
    // with margins {4,2,30,2} gives (10,2,90,22).
    m_textRect = CRect(rect.left + m_margins[0] + 6, rect.top + m_margins[1], rect.right - m_margins[2],
                       rect.bottom - m_margins[3]);
}

int MComboBox::SetShowModeMID(int left, int top, int right, int bottom) {
    // Negative margins become 0. The current rect is then passed through SetControlRect again so
    // the text rect follows.
    m_margins[0] = std::max(left, 0);
    m_margins[1] = std::max(top, 0);
    m_margins[2] = std::max(right, 0);
    m_margins[3] = std::max(bottom, 0);
    SetControlRect(GetRect());
    UpdateControl(1, 0);
    return 1;
}

void MComboBox::SetControlVisible(int visible) {
    // Hiding, and disabling below, close the popup first.
    if (!visible) CloseDropDown();
    MControlFont::SetControlVisible(visible);
}

void MComboBox::SetControlEnabled(int enabled) {
    if (!enabled) CloseDropDown();
    MControlFont::SetControlEnabled(enabled);
    m_state = enabled ? 0 : kDisabled;
}

int MComboBox::SetControlFocus(int focus) {
    // The flag is set and repainted before the base call, so the focus ring follows focus.
    SetFocusedFlag(focus ? 1 : 0);
    UpdateControl(1, 0);
    return MControlFont::SetControlFocus(focus);
}

bool MComboBox::ShowsFocusRing() const {
    // The ring shows only while the window shows focus for keyboard moves.
    return IsFocused() && IsEnabled() && GetManager() && GetManager()->IsFocusVisible();
}

// ---- Entries ----

int MComboBox::AddItem(const wchar_t* text, long data, const wchar_t* icon, Argb colour) {
    return InsertItem(-1, text, data, icon, colour);
}

int MComboBox::InsertItem(int index, const wchar_t* text, long data, const wchar_t* icon, Argb colour) {
    // Same rule as the list box: -1 or count appends, and anything else out of range returns -1.
    if (index < -1 || index > GetCount()) return -1;
    if (index == -1) index = GetCount();
    m_entries.insert(m_entries.begin() + index,
                     ComboEntry{text ? text : L"", icon ? icon : L"", colour, data});
    // The index moves with the selected entry, so its shown text stays right without a repaint.
    if (m_selected >= index) ++m_selected;
    return GetCount() - 1;
}

int MComboBox::SetItemData(int index, long data) {
    if (!Valid(index)) return 0;
    m_entries[std::size_t(index)].data = data;
    return 1;
}

long MComboBox::GetItemData(int index) const {
    return Valid(index) ? m_entries[std::size_t(index)].data : 0;
}

int MComboBox::SetItemText(int index, CString text) {
    if (!Valid(index)) return 0;
    ComboEntry& entry = m_entries[std::size_t(index)];
    // Unchanged text returns 1 without a repaint.
    if (entry.text == text) return 1;
    entry.text = std::move(text);
    // The field shows the selected entry's text, so a change to it redraws the title.
    if (index == m_selected) ShowSelection();
    return 1;
}

CString MComboBox::GetItemText(int index) const {
    return Valid(index) ? m_entries[std::size_t(index)].text : CString();
}

int MComboBox::SetCurSel(int index) {
    // -1 clears the selection. Nothing is sent from here; MoveSelection and OnMessage add the
    // notice.
    if (index != -1 && !Valid(index)) return 0;
    m_selected = index;
    ShowSelection();
    return 1;
}

void MComboBox::ShowSelection() {
    // With no valid selection the field's title becomes empty.
    SetControlTitle(Valid(m_selected) ? m_entries[std::size_t(m_selected)].text.c_str() : L"");
    UpdateControl(1, 0);
}

int MComboBox::FindData(long data) const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_entries[std::size_t(i)].data == data) return i;
    return -1;
}

int MComboBox::SelectData(long data) {
    const int index = FindData(data);
    return index < 0 ? 0 : SetCurSel(index);
}

int MComboBox::DeleteItem(int index) {
    if (!Valid(index)) return 0;
    m_entries.erase(m_entries.begin() + index);
    // Deleting the selected entry empties the title, and deleting one above it only shifts the
    // index.
    if (m_selected == index) {
        m_selected = -1;
        ShowSelection();
    } else if (m_selected > index) {
        --m_selected;
    }
    return 1;
}

int MComboBox::DelAllItems() {
    m_entries.clear();
    m_selected = -1;
    ShowSelection();
    return 1;
}

// ---- Look ----

void MComboBox::SetTextColorEx(Argb normal, Argb highlight) {
    SetTextColor(normal);
    m_highlightText = highlight;
    UpdateControl(1, 0);
}

void MComboBox::SetBackImage(const wchar_t* file) {
    // Popup background file; when set it takes precedence over the resource set below.
    m_dropImage = file ? file : L"";
}

void MComboBox::SetBackImage(unsigned resId, CString resType) {
    m_dropResId = resId;
    m_dropResType = std::move(resType);
}

void MComboBox::SetScrollResID(unsigned vertical, unsigned horizontal) {
    m_scrollV = vertical;
    m_scrollH = horizontal;
}

Argb MComboBox::StateTextColour(int state) const {
    if (state == kDisabled) return m_disabledText;
    // Disabled text uses its own colour, state 0 uses the normal colour, and hover or pressed use
    // the highlight.
    return state == 0 ? GetTextColor() : m_highlightText;
}

void MComboBox::SetState(int state) {
    if (state == m_state) return;
    m_state = state;
    UpdateControl(1, 0);
}

void MComboBox::DrawControl(Canvas& canvas, CRect) {
    // Disabled overrides everything, an open popup shows the pressed look, and otherwise m_state
    // is clamped to 0..2.
    const int state = !IsEnabled() ? kDisabled : m_dropDown ? 2 : std::clamp(m_state, 0, 2);
    DrawField(canvas, state);
    if (ShowsFocusRing()) {
        const CRect r = GetRect();
        canvas.StrokeRoundRect(RectF(r.left + 2.5, r.top + 2.5, r.Width() - 5, r.Height() - 5), 3,
                               kRingColour, 1);
    }
}

void MComboBox::DrawField(Canvas& canvas, int state) {
    const CRect r = GetRect();
    const Bitmap* strip = GetStateImage();
    // The strip must hold four frames. Example: a 160-pixel strip gives 40 per frame, and state 1
    // copies x 40 to 80, drawn as a nine-grid so its borders keep their size.
    if (strip && !strip->IsNull() && strip->Width() >= kFrames) {
        const int w = strip->Width() / kFrames;
        canvas.DrawNineGrid(*strip, CRect(state * w, 0, (state + 1) * w, strip->Height()), r,
                            Borders{6, 6, 32, 6});
    } else {
        const RectF box(r.left + 0.5, r.top + 0.5, r.Width() - 1, r.Height() - 1);
        canvas.FillRoundRect(box, 4, state == 1 ? kFieldHover : kFieldColour);
        const Argb border = state == 2 ? Manager::GetSelectColor() : kBorderColour;
        // When disabled the border takes the fill colour and disappears.
        canvas.StrokeRoundRect(box, 4, state == kDisabled ? kFieldColour : border, 1);
        DrawChevron(canvas, r, m_dropDown != nullptr, state == kDisabled ? m_disabledText : kArrowColour);
    }
    DrawFieldText(canvas, StateTextColour(state));
}

void MComboBox::DrawFieldText(Canvas& canvas, Argb colour) {
    const CString title = GetControlTitle();
    if (title.empty() || m_textRect.Width() <= 0) return;
    int h = 0;
    int v = 0;
    // h 1 centres, 2 aligns right, and anything else aligns left. v 0 puts the text at the top, 8
    // at the bottom, and anything else centres it. Example: field top 10, height 24, text height
    // 14 gives y = 15.
    GetAlignment(h, v);
    m_textLayout.SetFont(GetFont());
    m_textLayout.SetWidth(m_textRect.Width());
    m_textLayout.SetAlign(h == 1 ? TextAlign::Center : h == 2 ? TextAlign::Right : TextAlign::Left);
    m_textLayout.SetText(title);
    const CPoint size = m_textLayout.Size();
    const CRect r = GetRect();
    int y = r.top + (r.Height() - size.y) / 2;
    if (v == 0) y = m_textRect.top;
    if (v == 8) y = m_textRect.bottom - size.y;
    canvas.DrawText(m_textLayout, m_textRect.left, y, colour);
}

// ---- Input ----

int MComboBox::OnControlMouseMove(unsigned, CPoint point) {
    // During a press, moves leave the pressed look alone.
    if (!IsEnabled() || m_down) return GetRect().PtInRect(point) ? 1 : 0;
    const bool inside = GetRect().PtInRect(point) != 0;
    SetState(inside ? 1 : 0);
    return inside ? 1 : 0;
}

int MComboBox::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
    m_down = true;
    SetState(2);
    return 1;
}

int MComboBox::OnControlLButtonUp(unsigned, CPoint point) {
    if (!IsEnabled()) return 0;
    const bool inside = GetRect().PtInRect(point) != 0;
    const bool click = m_down && inside;
    m_down = false;
    SetState(inside ? 1 : 0);
    // The popup opens only on a release inside after a press inside.
    if (click) OpenDropDown();
    return click ? 1 : 0;
}

int MComboBox::OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) {
    if (!IsEnabled() || !(IsFocused() || IsFocusControl()))
        return MControlFont::OnControlKeyDown(vk, repeat, modifiers);
    // While the popup is open, unmodified keys go to its list; any other key, or one the list
    // refuses, returns 0.
    if (m_dropDown) {
        CComboBoxList* list = m_dropDown->GetList();
        return list && modifiers == 0 && list->OnListKey(vk) ? 1 : 0;
    }
    // Space, Return and F4 with no modifier open the popup, and so does Down with the kAltModifier
    // value.
    const bool open = (modifiers == 0 && (vk == Vk::Space || vk == Vk::Return || vk == kF4)) ||
                      (modifiers == kAltModifier && vk == Vk::Down);
    if (open) return OpenDropDown() ? 1 : 0;
    if (modifiers != 0 || GetCount() == 0) return MControlFont::OnControlKeyDown(vk, repeat, modifiers);
    int index = m_selected;
    switch (vk) {
        case Vk::Up:
            // With nothing selected, both Up and Down land on 0. The clamp then keeps the index in
            // range, so Up on row 0 stays at 0 and sends nothing.
            index = m_selected < 0 ? 0 : m_selected - 1;
            break;
        case Vk::Down:
            index = m_selected + 1;
            break;
        case Vk::Home:
            index = 0;
            break;
        case Vk::End:
            index = GetCount() - 1;
            break;
        default:
            return MControlFont::OnControlKeyDown(vk, repeat, modifiers);
    }
    MoveSelection(std::clamp(index, 0, GetCount() - 1));
    return 1;
}

void MComboBox::MoveSelection(int index) {
    // Notifies only when the selection changes.
    if (index == m_selected) return;
    SetCurSel(index);
    SendMessageW(NOTIFY_CLICK, WParam(index));
}

// ---- Drop-down ----

bool MComboBox::OpenDropDown() {
    // Any earlier popup is closed first, so the box never holds two.
    CloseDropDown();
    auto* manager = dynamic_cast<PaintManager*>(GetManager());
    if (!manager || !IsEnabled() || !IsVisible()) return false;
    const WindowHandle window = manager->GetPaintWnd();
    if (!window.IsWindow()) return false;
    const CRect field = GetRect();
    const CPoint origin = window.ClientToScreen(field.TopLeft());
    // Up to kMaxRows rows plus 12 px. Example: 3 entries give 3 * kRowHeight + 12.
    const int height = std::min(GetCount(), kMaxRows) * kRowHeight + 12;
    // In screen coordinates: 2 px below the field and as wide as it.
    const CRect popup(origin.x, origin.y + field.Height() + 2, origin.x + field.Width(),
                      origin.y + field.Height() + 2 + height);

    auto* dropDown = new CComboBoxWnd(this, m_scrollV, m_scrollH);
    // If creation fails the popup is deleted and m_dropDown stays null.
    if (dropDown->Create(window, popup).IsNull()) {
        delete dropDown;
        return false;
    }
    // The file image is preferred to the resource image, and without either the popup keeps its
    // default background.
    if (!m_dropImage.empty()) {
        dropDown->LoadBKImage(m_dropImage);
        dropDown->SetBackMode(1, 6);
    } else if (m_dropResId) {
        dropDown->LoadBKImage(m_dropResId, m_dropResType);
        dropDown->SetBackMode(1, 6);
    }
    if (CComboBoxList* list = dropDown->GetList()) {
        // Entries are added in order, so a list index names the same entry in m_entries when the
        // choice comes back.
        for (const ComboEntry& entry : m_entries)
            list->AddItem(entry.text.c_str(), entry.data, entry.icon.c_str(), entry.colour);
        list->SetTextColor(GetTextColor());
        int h = 0;
        int v = 0;
        GetAlignment(h, v);
        list->SetAlignment(h, v);
        list->SetFont(GetFontName().c_str(), GetFontWidth(), GetFontStyle());
        list->MarkCurrent(m_selected);
    }
    // m_dropDown is set only once the popup is created and filled.
    m_dropDown = dropDown;
    // The anchor is the field with the 2-pixel gap on both sides, so a list flipped above keeps it too.
    const CRect anchor(origin.x, origin.y - 2, origin.x + field.Width(), origin.y + field.Height() + 2);
    dropDown->ShowNextTo(anchor);
    // The repaint shows the pressed look and the upward chevron.
    UpdateControl(1, 0);
    return true;
}

void MComboBox::CloseDropDown() {
    // The pointer is cleared before anything else, so any call back during the close sees no
    // popup.
    CComboBoxWnd* dropDown = m_dropDown;
    if (!dropDown) return;
    m_dropDown = nullptr;
    // The link goes first: the drop-down's end must not call back into a combo box that is closing it
    // (or being destroyed).
    dropDown->DropOwner();
    dropDown->Dismiss();
    UpdateControl(1, 0);
}

LResult MComboBox::OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) {
    // Only messages with id 0 are handled; all others return 0.
    if (id != 0) return 0;
    if (code == CComboBoxWnd::kClosedCode) {
        // The popup closed itself: the pointer is dropped without dismissing it again.
        m_dropDown = nullptr;
        SetState(0);
        UpdateControl(1, 0);
        return 1;
    }
    // A choice counts only while a popup is open and only if it carries kChoiceTag.
    if (code == NOTIFY_CLICK && lParam == CComboBoxList::kChoiceTag && m_dropDown) {
        const int index = int(wParam);
        CloseDropDown();
        // An invalid index other than -1 leaves the selection, -1 clears it, and neither is
        // reported to the parent.
        SetCurSel(index);
        SetState(0);
        // Told last, after the combo box's own state is written: the handler may delete it.
        if (Valid(index)) SendMessageW(NOTIFY_CLICK, WParam(index));
        return 1;
    }
    return 0;
}

// ---- MComboBox2 ----

MComboBox2::MComboBox2(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MComboBox(parent, id, rect, visible, enabled) {
    SetGroupName(L"MouseFunction");
}

const wchar_t* MComboBox2::GetClassNameW() {
    return L"MComboBox2";
}

void MComboBox2::ClearGroupCheck() {
    m_check = 0;
    SetState(0);
    UpdateControl(1, 0);
}

void MComboBox2::SetCheck(int check) {
    // A disabled box ignores SetCheck.
    if (!IsEnabled()) return;
    const int next = check ? 1 : 0;
    if (next == m_check) return;
    m_check = next;
    if (m_check) ResetGroup(*this);
    UpdateControl(1, 0);
}

// Sets the check without resetting the group.
void MComboBox2::SetControlCheck(int check) {
    m_check = check ? 1 : 0;
    UpdateControl(1, 0);
}

int MComboBox2::OnControlLButtonUp(unsigned, CPoint point) {
    if (!IsEnabled()) return 0;
    const bool inside = GetRect().PtInRect(point) != 0;
    const bool click = m_down && inside;
    m_down = false;
    SetState(inside ? 1 : 0);
    if (!click) return 0;
    // A click first checks the box and resets the group, then opens the popup.
    m_check = 1;
    ResetGroup(*this);
    UpdateControl(1, 0);
    OpenDropDown();
    return 1;
}

void MComboBox2::DrawField(Canvas& canvas, int state) {
    const CRect r = GetRect();
    const Argb accent = Manager::GetSelectColor();
    const RectF box(r.left + 0.5, r.top + 0.5, r.Width() - 1, r.Height() - 1);
    // An open or pressed field fills with the accent colour, and any other state fills with dark
    // grey.
    canvas.FillRoundRect(box, 4, state == 2 ? accent : 0xFF333333);
    // Checked draws a 2-pixel accent outline unless pressed, and hover draws the accent at alpha
    // 0x99.
    if (m_check && state != 2)
        canvas.StrokeRoundRect(RectF(r.left + 1, r.top + 1, r.Width() - 2, r.Height() - 2), 4, accent, 2);
    else if (state == 1)
        canvas.StrokeRoundRect(RectF(r.left + 1, r.top + 1, r.Width() - 2, r.Height() - 2), 4,
                               (accent & 0x00FFFFFF) | 0x99000000, 2);
    const Bitmap* image = GetStateImage();
    if (image && !image->IsNull() && GetFrames() > 0) {
        const int w = image->Width() / GetFrames();
        // The state image is drawn as a small picture 15 px from the right and centred vertically.
        // Its frame is clamped to the last frame, so state 3 with 3 frames uses frame 2.
        const int frame = std::min(state, GetFrames() - 1);
        const int x = r.right - 15 - w;
        const int y = r.top + (r.Height() - image->Height()) / 2;
        canvas.DrawBitmap(*image, CRect(frame * w, 0, (frame + 1) * w, image->Height()),
                          RectF(x, y, w, image->Height()));
    } else {
        // Without an image the chevron is drawn, white when pressed.
        DrawChevron(canvas, r, IsDropped(), state == 2 ? 0xFFFFFFFF : kArrowColour);
    }
    // Disabled text is grey, pressed text is white, and other states use the text colour.
    Argb text = state == kDisabled ? 0xFF808080 : state == 2 ? 0xFFFFFFFF : GetTextColor();
    DrawFieldText(canvas, text);
}

}  // namespace Orv
