/*
 * Shows a row of fixed-width cards, one per DPI level, each with a coloured top block, a "DPI n"
 * caption and the level's number, and lets the user select a card, mark its colour block and type
 * a new number. Items live in m_items. GetItemRect, GetEditRect and ItemAt turn indexes into
 * pixels and back, and the pointer handlers update the hover, press, select and colour indexes
 * that DrawCard paints. One shared EditField serves whichever card is edited: ShowEdit loads the
 * card's number, the text and key handlers feed it, and EndEdit writes the digits back and sends
 * NOTIFY_EDIT_END. Several entry points re-check Valid or IsRemoved after sending a notice,
 * because a handler may have changed the list or removed the control.
 */
#include "orv/DPIControl.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "controls/EditField.h"
#include "controls/EditLook.h"
#include "orv/Canvas.h"
#include "orv/ControlHost.h"
#include "orv/Format.h"
#include "orv/Manager.h"
#include "orv/Messages.h"
#include "orv/Notify.h"

namespace Orv {

namespace {

constexpr int kHandCursor = 32649;
constexpr int kIBeamCursor = 32513;
constexpr Argb kCardFill = 0xFF231C14;
constexpr Argb kSelectedValue = 0xFFFF1C14;
constexpr Argb kValue = 0xFFFFFFFF;
constexpr Argb kDarkCaption = 0xFF050505;
constexpr Argb kLightCaption = 0xFFF4F5F8;
constexpr Argb kDisabledValue = 0xFF808080;
constexpr double kRadius = 10;
// The colour block reaches 45 pixels down; the lower block starts at 38 and covers its rounded bottom.
constexpr int kColorBlockDrawn = 45;
constexpr int kLowerTop = 38;
constexpr int kEditHalfHeight = 10;

// Passed to the editor as its character filter; it accepts only '0' through '9'.
bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// The outline of a rectangle whose top corners, bottom corners or both are quarter circles of radius r.
std::vector<PointF> RoundedOutline(double x, double y, double w, double h, double r, bool top, bool bottom) {
    // The radius is capped at half the shorter side so that opposite arcs never cross; for example
    // w 40, h 12 and r 10 give r 6.
    r = std::clamp(r, 0.0, std::min(w, h) / 2);
    std::vector<PointF> points;
    // Each quarter circle gets kSteps + 1 = 9 points, so a shape rounded at both ends has 36
    // points.
    constexpr int kSteps = 8;
    // Walks a quarter circle around (cx, cy) from fromDeg through 90 degrees; y grows downward, so
    // 180 starts at the left edge and ends at the top, 270 runs top to right, 0 runs right to
    // bottom and 90 runs bottom to left, giving a clockwise outline.
    const auto arc = [&](double cx, double cy, double fromDeg) {
        for (int i = 0; i <= kSteps; ++i) {
            const double a = (fromDeg + 90.0 * i / kSteps) * std::numbers::pi / 180;
            points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
    };
    if (top && r > 0) {
        arc(x + r, y + r, 180);
        arc(x + w - r, y + r, 270);
    } else {
        // Square corners are the rectangle's own corners, so the order stays top-left, top-right,
        // bottom-right, bottom-left in every case.
        points.push_back({x, y});
        points.push_back({x + w, y});
    }
    if (bottom && r > 0) {
        arc(x + w - r, y + h - r, 0);
        arc(x + r, y + h - r, 90);
    } else {
        points.push_back({x + w, y + h});
        points.push_back({x, y + h});
    }
    return points;
}

void DrawRounded(Canvas& canvas, double x, double y, double w, double h, double r, Argb colour, bool outline,
                 bool top, bool bottom) {
    // A zero or negative size draws nothing.
    if (w <= 0 || h <= 0) return;
    const std::vector<PointF> shape = RoundedOutline(x, y, w, h, r, top, bottom);
    // The pen is centred on the edge and the fill covers its inner half: a 1-pixel ring outside the shape.
    if (outline) canvas.StrokePolyline(shape, Manager::GetSelectColor(), 2, true);
    canvas.FillPolygon(shape, colour);
}

// Dark text on light colour blocks, light text on dark ones (a blue block would hide a dark caption).
Argb CaptionColour(Argb block) {
    // Weighted brightness from 0 to 255; pure blue gives 114*255/1000 = 29 and takes the light
    // caption, while pure yellow gives 886*255/1000 = 225 and takes the dark one.
    const int luma = (299 * RedOf(block) + 587 * GreenOf(block) + 114 * BlueOf(block)) / 1000;
    return luma < 110 ? kLightCaption : kDarkCaption;
}

void DrawCentred(Canvas& canvas, TextLayout& layout, const CString& text, const Font& font, const CRect& box,
                 Argb colour) {
    // An empty box draws nothing and leaves the layout as it was.
    if (box.IsRectEmpty()) return;
    layout.SetFont(font);
    layout.SetText(text);
    layout.SetWidth(box.Width());
    layout.SetAlign(TextAlign::Center);
    layout.SetWrap(TextWrap::SingleLineEllipsis);
    const CPoint size = layout.Size();
    canvas.PushClip(box);
    // The text is centred vertically by half the spare height; a 30-pixel box holding 16-pixel
    // text starts 7 pixels down. The clip keeps ellipsised text inside the box.
    canvas.DrawText(layout, box.left, box.top + (box.Height() - size.y) / 2, colour);
    canvas.PopClip();
}

}  // namespace

// The edit field is created once and reused for every card; its editor has a length limit and
// accepts digits only.
DPIControl::DPIControl(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MPanel(parent, id, rect, visible, enabled), m_field(std::make_unique<EditField>()) {
    TextEditor& editor = m_field->Editor();
    editor.SetLimit(kEditLimit);
    editor.SetCharFilter(&IsDigit);
}

DPIControl::~DPIControl() = default;

const wchar_t* DPIControl::GetClassNameW() {
    return L"DPIControl";
}

// ---- geometry ----

CRect DPIControl::GetItemRect(int index) const {
    // An invalid index gives an empty rectangle, which GetEditRect and DrawCard's callers treat as
    // no card.
    if (!Valid(index)) return {};
    const CRect r = GetRect();
    // Cards run left to right every kCardPitch pixels, each kCardWidth wide and as tall as the
    // control; index 2 starts 2 * kCardPitch from the control's left edge.
    const int left = r.left + kCardPitch * index;
    return CRect(left, r.top, left + kCardWidth, r.bottom);
}

CRect DPIControl::GetEditRect(int index) const {
    const CRect card = GetItemRect(index);
    if (card.IsRectEmpty()) return {};
    // Centred on the value, which stands in the middle of the band from 35 pixels down to 5 below the card.
    const int centre = card.top + 20 + card.Height() / 2;
    // The box is inset 24 pixels from the card's left and 21 from its right, and it is 2 *
    // kEditHalfHeight pixels tall; a card at top 0 and 60 high gives centre 50 and a box from 40
    // to 60.
    return CRect(card.left + 24, centre - kEditHalfHeight, card.left + kCardWidth - 21,
                 centre + kEditHalfHeight);
}

int DPIControl::ItemAt(CPoint point) const {
    // Points outside the control miss every card, including parts of cards that reach beyond it;
    // otherwise the first card containing the point wins.
    if (!GetRect().PtInRect(point)) return -1;
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemRect(i).PtInRect(point)) return i;
    return -1;
}

Font DPIControl::GetDefaultFont() const {
    Font font = GetFont();
    // Captions, values and the edit field all use the control's font in bold.
    font.weight = 700;
    return font;
}

// ---- the list ----

int DPIControl::AddItem(int dpi, int color) {
    auto item = std::make_unique<Item>();
    item->dpi = dpi;
    item->color = color;
    m_items.push_back(std::move(item));
    // The first card added to an empty list becomes selected unless a selection is already set.
    if (m_items.size() == 1 && m_selectItem < 0) m_selectItem = 0;
    UpdateControl(1, 0);
    return GetItemCount() - 1;
}

void DPIControl::ClearList() {
    DispatchScope scope;
    // The edit is torn down here without EndEdit, so nothing is written into a card, and
    // NOTIFY_EDIT_END goes out only after the list is empty.
    const bool wasEditing = IsEditing();
    if (wasEditing) {
        // The card being edited is about to go: nothing to save into.
        m_editItem = -1;
        m_dragging = false;
        m_field->Editor().SetComposition({}, 0);
        RemoveCaret(*this);
        SetFocusedFlag(0);
    }
    // Every index falls back to -1, so an emptied list has no selection until AddItem selects the
    // next first card.
    m_items.clear();
    m_hoverItem = -1;
    m_hoverPart = -1;
    m_colorItem = -1;
    m_selectItem = -1;
    m_pressItem = -1;
    UpdateControl(1, 0);
    if (wasEditing) SendMessageW(NOTIFY_EDIT_END);
}

void DPIControl::SetDPIValue(int index, int dpi) {
    // An invalid index or an unchanged value returns without a repaint.
    if (!Valid(index) || m_items[std::size_t(index)]->dpi == dpi) return;
    m_items[std::size_t(index)]->dpi = dpi;
    UpdateControl(1, 0);
}

void DPIControl::SetDPIColorValue(int index, int color) {
    if (!Valid(index) || m_items[std::size_t(index)]->color == color) return;
    m_items[std::size_t(index)]->color = color;
    UpdateControl(1, 0);
}

int DPIControl::GetDPIValue(int index) const {
    // Out-of-range indexes return the sentinels instead of failing: kValueBeforeFirst below the
    // list and kValuePastLast past its end.
    if (index < 0) return kValueBeforeFirst;
    if (index >= GetItemCount()) return kValuePastLast;
    return m_items[std::size_t(index)]->dpi;
}

int DPIControl::GetDPIColorValue(int index) const {
    return Valid(index) ? m_items[std::size_t(index)]->color : 0;
}

void DPIControl::SetSelectItem(int index) {
    // -1 clears the selection; any other invalid index is ignored.
    if (index != -1 && !Valid(index)) return;
    DispatchScope scope;
    // An open edit is saved first; if that removed the control, nothing more is done.
    if (!EndEdit(true)) return;
    // The NOTIFY_EDIT_END handler may have changed the list.
    if (index != -1 && !Valid(index)) return;
    if (index == m_selectItem) return;
    m_selectItem = index;
    UpdateControl(1, 0);
}

// ---- editing ----

void DPIControl::PrepareField() {
    // Box, font and alignment are set from the current geometry before each use of the field,
    // because the control may have been moved or resized since the last use.
    m_field->SetBox(GetEditRect(m_editItem));
    m_field->SetFont(GetDefaultFont());
    m_field->SetAlign(1);
}

void DPIControl::Refresh() {
    PrepareField();
    // Re-lays the field, scrolls its caret into view and repaints, then moves the caret to match
    // if the edit is still open.
    m_field->KeepCaretVisible();
    UpdateControl(1, 0);
    if (IsEditing()) PlaceCaret(*this, *m_field);
}

void DPIControl::ShowEdit() {
    if (!IsVisible() || !IsEnabled() || !Valid(m_selectItem)) return;
    DispatchScope scope;
    // When the selected card is already being edited, only focus is reclaimed.
    if (m_editItem == m_selectItem) {
        if (ControlHost* host = GetManager())
            if (host->GetFocusControl() != this) host->SetFocusControl(this);
        return;
    }
    // Another card's edit ends first, saved into that card.
    if (!EndEdit(true) || !Valid(m_selectItem)) return;
    m_editItem = m_selectItem;
    // The field starts with the card's number in decimal with the caret at the end; 1600 becomes
    // "1600". m_editText mirrors it so that TextChanged reports only later differences.
    const std::string text = std::to_string(m_items[std::size_t(m_editItem)]->dpi);
    m_field->Editor().SetText(text);
    m_field->Editor().MoveCaret(TextEditor::Move::TextEnd, false);
    m_editText = FromUtf8(text);
    SetFocusedFlag(1);
    if (ControlHost* host = GetManager())
        if (host->GetFocusControl() != this) host->SetFocusControl(this);
    // If the focus change removed the control or ended the edit, no begin notice is sent.
    if (IsRemoved() || !IsEditing()) return;
    Refresh();
    SendMessageW(NOTIFY_EDIT_BEGIN);
}

void DPIControl::HideEdit() {
    // Hiding the edit always saves the typed number.
    EndEdit(true);
}

bool DPIControl::EndEdit(bool save) {
    // The focused flag is cleared even when no edit is open.
    SetFocusedFlag(0);
    if (!IsEditing()) return true;
    DispatchScope scope;
    const int card = m_editItem;
    // m_editItem is cleared before anything else, so IsEditing is false while the notice runs and
    // a nested EndEdit returns at once.
    m_editItem = -1;
    m_dragging = false;
    TextEditor& editor = m_field->Editor();
    // A pending composition is dropped and the selection collapsed, so only committed characters
    // count as the typed value.
    editor.SetComposition({}, 0);
    editor.SetSelection(editor.Caret(), editor.Caret());
    const std::string typed = editor.Text();
    m_editText = FromUtf8(typed);
    // The card that was being edited takes the value, whichever card the press that ended the edit selects;
    // at most five digits, so the number always fits.
    if (save && Valid(card) && !typed.empty()) m_items[std::size_t(card)]->dpi = std::stoi(typed);
    RemoveCaret(*this);
    UpdateControl(1, 0);
    SendMessageW(NOTIFY_EDIT_END);
    // False means the notice handler removed the control, and callers must stop touching members.
    return !IsRemoved();
}

void DPIControl::TextChanged() {
    Refresh();
    const CString text = FromUtf8(m_field->Editor().Text());
    // Caret moves and other non-changes end here, so NOTIFY_EDIT_CHANGED fires only when the text
    // really differs.
    if (text == m_editText) return;
    m_editText = text;
    SendMessageW(NOTIFY_EDIT_CHANGED);
}

void DPIControl::SetEditText(const wchar_t* text) {
    // Null becomes empty. Only the cached text changes, so during an edit GetEditText still
    // returns the field's contents.
    m_editText = text ? text : L"";
}

CString DPIControl::GetEditText() {
    return IsEditing() ? FromUtf8(m_field->Editor().Text()) : m_editText;
}

void DPIControl::SetControlTitle(const wchar_t* title) {
    // During an edit the field's text is replaced too and the caret goes to the end; no change
    // notice is sent.
    m_editText = title ? title : L"";
    if (IsEditing()) {
        m_field->Editor().SetText(ToUtf8(m_editText));
        m_field->Editor().MoveCaret(TextEditor::Move::TextEnd, false);
    }
    Refresh();
}

CString DPIControl::GetControlTitle() {
    return m_editText;
}

int DPIControl::OnTextInput(const std::string& utf8) {
    // Returns 0 when no edit can take the text, leaving it for other controls.
    if (!IsTakingText()) return 0;
    DispatchScope scope;
    PrepareField();
    // The composition is cleared before inserting, so committed text replaces the preview instead
    // of being added to it.
    m_field->Editor().SetComposition({}, 0);
    if (m_field->Editor().Insert(utf8)) {
        TextChanged();
    } else {
        Refresh();
    }
    return 1;
}

int DPIControl::OnTextComposition(const std::string& utf8, int cursor) {
    if (!IsTakingText()) return 0;
    PrepareField();
    // A composition is only shown; it is not a text change and sends no notice.
    m_field->Editor().SetComposition(utf8, cursor);
    Refresh();
    return 1;
}

bool DPIControl::IsTakingText() {
    return IsEditing() && IsEnabled() && IsVisible();
}

// ---- state hooks ----

int DPIControl::SetControlFocus(int focus) {
    MPanel::SetControlFocus(focus);
    // Losing focus saves and closes any edit; gaining it marks the card focused and repaints.
    if (!focus) {
        EndEdit(true);
    } else {
        SetFocusedFlag(1);
        UpdateControl(1, 0);
    }
    return 0;
}

void DPIControl::SetControlRect(CRect rect) {
    MPanel::SetControlRect(rect);
    // The field and caret follow the new rectangle.
    if (IsEditing()) Refresh();
}

void DPIControl::SetControlVisible(int visible) {
    MPanel::SetControlVisible(visible);
    // A hidden control keeps no edit open; the number is saved.
    if (!visible) EndEdit(true);
}

void DPIControl::SetControlEnabled(int enabled) {
    MPanel::SetControlEnabled(enabled);
    if (!enabled) {
        EndEdit(true);
        // Hover is cleared as well, so disabled cards draw without outlines.
        SetHover(-1, -1);
    }
}

// ---- pointer and keys ----

void DPIControl::SetHover(int item, int part) {
    // Part 0 is the colour block, 1 the lower part and -1 none; it repaints only on a change.
    if (item == m_hoverItem && part == m_hoverPart) return;
    m_hoverItem = item;
    m_hoverPart = part;
    UpdateControl(1, 0);
}

int DPIControl::OnControlMouseMove(unsigned flags, CPoint point) {
    if (!IsVisible()) return 0;
    // While the left button stays down after a press in the field, moving the pointer extends the
    // selection.
    if (m_dragging && IsEditing() && (flags & MouseKey::Left)) {
        PrepareField();
        m_field->OnDrag(point);
        Refresh();
        return 1;
    }
    const int item = IsEnabled() ? ItemAt(point) : -1;
    // Rows above kColorBlockHeight from the control's top are part 0 and the rest part 1.
    const int part = item < 0 ? -1 : point.y - GetRect().top < kColorBlockHeight ? 0 : 1;
    SetHover(item, part);
    return GetRect().PtInRect(point) ? 1 : 0;
}

int DPIControl::OnControlSetCursor(unsigned flags, CPoint point) {
    if (!IsVisible() || !IsEnabled()) return MPanel::OnControlSetCursor(flags, point);
    const int item = ItemAt(point);
    if (item < 0) return MPanel::OnControlSetCursor(flags, point);
    // The I-beam shows only over the field of the card being edited; other cards show the hand.
    const bool typing = item == m_editItem && GetEditRect(item).PtInRect(point);
    if (GetManager()) GetManager()->SetCursor(typing ? kIBeamCursor : kHandCursor);
    return 1;
}

int DPIControl::OnControlLButtonDown(unsigned flags, CPoint point) {
    if (!IsVisible() || !IsEnabled() || !GetRect().PtInRect(point)) return 0;
    DispatchScope scope;
    int item = ItemAt(point);
    m_pressItem = -1;
    if (IsEditing() && item == m_editItem && GetEditRect(item).PtInRect(point)) {
        // A press inside the value being typed moves the caret (Shift extends the selection).
        PrepareField();
        m_field->OnPress(point, (flags & MouseKey::Shift) != 0);
        m_dragging = true;
        m_pressItem = item;
        Refresh();
        return 1;
    }
    // Any other press ends the edit first: the typed value goes into the card that was being edited.
    if (!EndEdit(true)) return 1;
    // A press between or beyond cards only ends the edit.
    if (!Valid(item)) return 1;
    m_pressItem = item;
    const bool onValue = GetEditRect(item).PtInRect(point);
    // A press in the colour block marks the card's colour at once; a press lower down or on the
    // value selects it now, while a colour-block press selects only on release.
    if (point.y - GetRect().top < kColorBlockHeight) m_colorItem = item;
    if (point.y - GetRect().top >= kColorBlockHeight || onValue) m_selectItem = item;
    UpdateControl(1, 0);
    // A press on the value opens an edit on that card and places the caret under the pointer; it
    // stops if ShowEdit removed the control or opened no edit on this card.
    if (onValue) {
        ShowEdit();
        if (IsRemoved() || m_editItem != item) return 1;
        PrepareField();
        m_field->OnPress(point, false);
        m_dragging = true;
        Refresh();
    }
    return 1;
}

int DPIControl::OnControlLButtonUp(unsigned, CPoint point) {
    // Dragging ends on any release, even over a hidden or disabled control.
    m_dragging = false;
    const int pressed = m_pressItem;
    m_pressItem = -1;
    if (!IsVisible() || !IsEnabled()) return 0;
    const int item = ItemAt(point);
    // A release off the pressed card selects nothing but is still reported as handled when the
    // press was on a card.
    if (item < 0 || item != pressed) return pressed >= 0 ? 1 : 0;
    DispatchScope scope;
    m_selectItem = item;
    const bool colourBlock = point.y - GetRect().top < kColorBlockHeight;
    if (colourBlock) m_colorItem = item;
    UpdateControl(1, 0);
    // Clicking a colour block sends NOTIFY_SELECT; clicking the lower part, including the value,
    // sends NOTIFY_CLICK.
    SendMessageW(colourBlock ? NOTIFY_SELECT : NOTIFY_CLICK);
    return 1;
}

int DPIControl::OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) {
    if (!IsEnabled() || !IsEditing()) return MPanel::OnControlKeyDown(vk, repeat, modifiers);
    // Tab and the modifier values 0x12 and 0x13 return 0, leaving them to the host.
    if (vk == Vk::Tab || modifiers == 0x12 || modifiers == 0x13) return 0;
    DispatchScope scope;
    // Return saves the typed number and Escape drops it; both close the edit.
    if (vk == Vk::Return) {
        EndEdit(true);
        return 1;
    }
    if (vk == Vk::Escape) {
        EndEdit(false);
        return 1;
    }
    PrepareField();
    const EditField::KeyResult result = m_field->OnKey(vk, IsShiftHeld(), modifiers == 0x11);
    if (result == EditField::KeyResult::Changed) {
        TextChanged();
    } else {
        Refresh();
    }
    // Keys typed into the value are the value's, never another control's shortcut.
    return 1;
}

// ---- drawing ----

void DPIControl::DrawRectange(Canvas& canvas, double x, double y, double w, double h, double r, Argb colour,
                              bool outline) {
    // Rounds only the top corners; DrawRectange2 rounds only the bottom ones.
    DrawRounded(canvas, x, y, w, h, r, colour, outline, true, false);
}

void DPIControl::DrawRectange2(Canvas& canvas, double x, double y, double w, double h, double r, Argb colour,
                               bool outline) {
    DrawRounded(canvas, x, y, w, h, r, colour, outline, false, true);
}

void DPIControl::DrawCard(Canvas& canvas, int index) {
    Item& item = *m_items[std::size_t(index)];
    const CRect card = GetItemRect(index);
    // Blocks sit 2 pixels inside each side of the card and the frame 1 pixel inside.
    const double x = card.left + 2;
    const double top = card.top;
    const double w = kCardWidth - 4;
    const int height = card.Height();
    const bool enabled = IsEnabled();
    const bool selected = index == m_selectItem;
    const bool hovered = enabled && index == m_hoverItem;

    // The frame: the accent around the selected card.
    const RectF frame(card.left + 1, top + 1, kCardWidth - 2, height - 2);
    canvas.FillRoundRect(frame, kRadius, kCardFill);
    if (selected) canvas.StrokeRoundRect(frame, kRadius, Manager::GetSelectColor(), 2);

    Argb block = ArgbFromColorRef(ColorRef(item.color));
    // A disabled card keeps its colour but with alpha 0x70, so the card fill shows through.
    if (!enabled) block = (block & 0x00FFFFFF) | 0x70000000;
    // The lower block covers the colour block's bottom; its hover outline stops where the lower block starts.
    canvas.PushClip(CRect(card.left, card.top, card.right, card.top + kLowerTop));
    DrawRectange(canvas, x, top + 2, w, kColorBlockDrawn, kRadius, block, hovered && m_hoverPart == 0);
    canvas.PopClip();
    // The lower block is 40 pixels shorter than the card: a 100-pixel card gets a block from 38 to
    // 98.
    DrawRectange2(canvas, x, top + kLowerTop, w, height - 40, kRadius, kCardFill,
                  hovered && m_hoverPart == 1);

    const Font font = GetDefaultFont();
    DrawCentred(canvas, item.caption, Format(L"DPI %d", index + 1), font,
                CRect(card.left, card.top + 5, card.right, card.top + 35), CaptionColour(block | 0xFF000000));
    // The edited card's number is not drawn; the edit field drawn over all cards shows it instead.
    if (index == m_editItem) return;
    const Argb value = !enabled ? kDisabledValue : selected ? kSelectedValue : kValue;
    // top + height + 5 is always past card.bottom, so std::min makes the value band run from 35
    // pixels down to the card's bottom.
    DrawCentred(canvas, item.value, Format(L"%d", item.dpi), font,
                CRect(card.left, card.top + 35, card.right, std::min(card.top + height + 5, card.bottom)),
                value);
}

void DPIControl::DrawControl(Canvas& canvas, CRect) {
    // The field is laid out before the cached draw so that its box matches the current rectangle.
    if (IsEditing()) PrepareField();
    DrawCached(canvas, [this](Canvas& cache) {
        // Cards beyond the control's right edge are cut there; nothing is drawn outside it.
        cache.PushClip(GetRect());
        for (int i = 0; i < GetItemCount(); ++i) {
            // Card lefts grow with the index, so once one starts past the right edge all later
            // ones do too.
            if (GetItemRect(i).left >= GetRect().right) break;
            DrawCard(cache, i);
        }
        if (IsEditing()) {
            const CRect box = GetEditRect(m_editItem);
            // A half-pixel inset puts the 1-pixel stroke on pixel centres.
            const RectF field(box.left + 0.5, box.top + 0.5, box.Width() - 1.0, box.Height() - 1.0);
            cache.FillRoundRect(field, 4, ArgbFromColorRef(GetEditBKColor()));
            cache.StrokeRoundRect(field, 4, Manager::GetSelectColor(), 1);
            m_field->Draw(cache, ArgbFromColorRef(GetEditTextColor()), SelectionColour(), true, {}, 0);
        }
        cache.PopClip();
    });
}

}  // namespace Orv
