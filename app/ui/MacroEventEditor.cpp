/*
 * Builds the event editor's controls on the macro page's panel, lays them out, and shows only the
 * controls that suit the type of the event picked in the list. Show reads a row and stores its
 * stamp_ and type_; Hide clears them, and IsShown depends on stamp_ alone. Every edit goes through
 * Apply, which rewrites each record with that stamp and then asks the page to save. To capture a
 * key, OnNotify starts capturing_ when the key field opens, OnWindowMessage stores the next key
 * down in capturedKey_, and closing the field applies that key.
 */
#include "ui/MacroEventEditor.h"

#include <string>
#include <tuple>

#include "orv/CheckButton.h"
#include "orv/ImageButton.h"
#include "orv/MComboBox.h"
#include "orv/MEdit.h"
#include "orv/MPanel.h"
#include "orv/MText.h"
#include "orv/Notify.h"
#include "orv/RecordList.h"
#include "protocol/MacroArea.h"
#include "shell/LangText.h"
#include "ui/MacroEvents.h"
#include "ui/MacroPage.h"
#include "ui/PageControls.h"

namespace vantrel {

using namespace Orv;
using namespace protocol;
using page::Find;

namespace {

// Every control the editor owns: ShowOnly hides them all before showing its own set, and
// SetEnabled walks them all.
constexpr unsigned kAll[] = {
    MacroEventEditor::kPanel,  MacroEventEditor::kKindLabel, MacroEventEditor::kKind,
    MacroEventEditor::kValue,  MacroEventEditor::kButton,    MacroEventEditor::kValueLabel,
    MacroEventEditor::kMoveUp, MacroEventEditor::kMoveDown,  MacroEventEditor::kXLabel,
    MacroEventEditor::kLeft,   MacroEventEditor::kRight,     MacroEventEditor::kX,
    MacroEventEditor::kYLabel, MacroEventEditor::kUp,        MacroEventEditor::kDown,
    MacroEventEditor::kY};

// The button selector's items: text, data, and the button they stand for.
struct ButtonItem {
    int text;
    int data;
    int value;
};
// Show maps a stored button value to its combo data, and the click handler maps the data back, so
// text, data and value must stay together in one entry.
constexpr ButtonItem kButtons[] = {{150, 1, macro::kLeftButton},
                                   {151, 2, macro::kRightButton},
                                   {152, 3, macro::kMiddleButton},
                                   {153, 5, macro::kForwardButton},
                                   {154, 6, macro::kBackButton}};

// "Choose an event in the list to edit it."
constexpr int kHintText = 418;

// The kind selector's text for an event type.
int KindText(int type) {
    // A press and its release share one text, for keys and for buttons alike; the two-axis move,
    // the wheel steps and unknown types all fall to 391, the kind label's own text.
    switch (type) {
        case kMacroDelay:
            return 395;
        case kMacroKeyDown:
        case kMacroKeyUp:
            return 394;
        case kMacroButtonDown:
        case kMacroButtonUp:
            return 393;
        case kMacroMoveUp:
            return 408;
        case kMacroMoveDown:
            return 409;
        case kMacroMoveLeft:
            return 406;
        case kMacroMoveRight:
            return 407;
        default:
            return 391;
    }
}

}  // namespace

// The value edit is not set to numbers only here, because Show switches that for each type; only
// the X and Y distances are always numeric.
void MacroEventEditor::Build(MPanel& panel) {
    panel_ = &panel;
    page::MakeSection(panel, kPanel);
    for (unsigned id : {kKindLabel, kValueLabel}) page::MakeText(panel, id, 14, page::kMutedText);
    for (unsigned id : {kKind, kButton}) page::MakeCombo(panel, id);
    page::MakeEdit(panel, kValue, true, 0);
    for (unsigned id : {kX, kY})
        if (MEdit* edit = page::MakeEdit(panel, id, true, 0)) edit->SetNumberOnly(1);
    for (const auto& [id, image] :
         {std::pair{kMoveUp, L"img_recorditem_up.png"}, std::pair{kMoveDown, L"img_recorditem_down.png"}})
        if (auto* button =
                dynamic_cast<CImageButton*>(panel.CreateControl(L"CImageButton", id, CRect(), L"", 0, 1)))
            button->SetImage(image, 4);
    for (unsigned id : {kXLabel, kYLabel}) page::MakeText(panel, id, 14, page::kMutedText);
    if (auto* x = Find<MText>(panel_, kXLabel)) x->SetTitle(L"X:");
    if (auto* y = Find<MText>(panel_, kYLabel)) y->SetTitle(L"Y:");
    // Left and right share one radio group, and up and down share another, so each axis has
    // exactly one direction checked.
    for (const auto& [id, group] :
         {std::pair{kLeft, L"IDC_MACRO_MOVE_STC_X"}, std::pair{kRight, L"IDC_MACRO_MOVE_STC_X"},
          std::pair{kUp, L"IDC_MACRO_MOVE_STC_Y"}, std::pair{kDown, L"IDC_MACRO_MOVE_STC_Y"}}) {
        page::MakeRadio(panel, id, group, 0);
    }
    // Texts are applied before Hide so the button combo is filled, and the editor then starts
    // closed, showing only its hint.
    ApplyTexts();
    Hide();
}

// With r.left = 0 and r.right = 400: x0 = 20, x1 = 380, labelRight = 130, fieldRight = 300,
// editLeft = 228, radioWidth = (228 - 8 - 50) / 2 = 85. The radios then span 50-135 and 135-220
// and the distance edit spans 228-300.
void MacroEventEditor::Layout(CRect r) {
    area_ = r;
    const auto place = [this](unsigned id, CRect rect) { page::Place(panel_, id, rect); };
    place(kPanel, r);
    const int x0 = r.left + 20;
    const int x1 = r.right - 20;
    const int labelRight = x0 + 110;
    // The kind takes the first row whole: its longest names are the pointer moves'.
    int y = r.top + 18;
    kindLabelRect_ = CRect(x0, y, labelRight, y + 32);
    // The kind label also serves as the hint, so while no event is open it covers the whole hint
    // area.
    place(kKindLabel, IsShown() ? kindLabelRect_ : HintRect());
    place(kKind, CRect(labelRight + 8, y, x1, y + 32));
    y += 44;
    // The value, with the buttons that move the event at its right.
    const int fieldRight = x1 - 80;
    place(kMoveUp, CRect(x1 - 72, y, x1 - 40, y + 32));
    place(kMoveDown, CRect(x1 - 32, y, x1, y + 32));
    place(kValueLabel, CRect(x0, y, labelRight, y + 32));
    // The value edit and the button combo share one rectangle, and Show never shows both at once.
    place(kValue, CRect(labelRight + 8, y, fieldRight, y + 34));
    place(kButton, CRect(labelRight + 8, y, fieldRight, y + 32));
    // A two-axis move: a row per axis, its direction and its distance.
    const int editLeft = fieldRight - 72;
    const int radioWidth = (editLeft - 8 - (x0 + 30)) / 2;
    // The X row lies on the value row, which is hidden for two-axis moves, and the Y row sits 42
    // pixels below it.
    for (const auto& [label, first, second, edit, top] :
         {std::tuple{kXLabel, kLeft, kRight, kX, y}, std::tuple{kYLabel, kUp, kDown, kY, y + 42}}) {
        place(label, CRect(x0, top, x0 + 26, top + 32));
        place(first, CRect(x0 + 30, top + 2, x0 + 30 + radioWidth, top + 30));
        place(second, CRect(x0 + 30 + radioWidth, top + 2, x0 + 30 + 2 * radioWidth, top + 30));
        place(edit, CRect(editLeft, top, fieldRight, top + 34));
    }
}

CRect MacroEventEditor::HintRect() const {
    return CRect(area_.left + 20, area_.top + 16, area_.right - 20, area_.bottom - 16);
}

void MacroEventEditor::ApplyTexts() {
    page::SetTextOf(panel_, kKindLabel, IsShown() ? 391 : kHintText);
    for (const auto& [id, text] :
         {std::pair{kLeft, 411}, std::pair{kRight, 412}, std::pair{kUp, 413}, std::pair{kDown, 414}}) {
        page::SetTextOf(panel_, id, text);
        page::SetTipOf(panel_, id, text);
    }
    page::SetTipOf(panel_, kMoveUp, 401);
    page::SetTipOf(panel_, kMoveDown, 402);
    if (auto* buttons = Find<MComboBox>(panel_, kButton)) {
        // The chosen data is read before the items are rebuilt in the current language, so the
        // selection survives the rebuild.
        const long chosen = buttons->GetCurData();
        buttons->DelAllItems();
        for (const ButtonItem& item : kButtons) buttons->AddItem(GetLangText(item.text).c_str(), item.data);
        buttons->SelectData(chosen);
    }
    if (IsShown()) {
        // The kind combo holds only the one item that Show adds, so only that item's text is
        // renewed.
        if (auto* kind = Find<MComboBox>(panel_, kKind); kind && kind->GetCount() == 1)
            kind->SetItemText(0, GetLangText(KindText(type_)));
        if (type_ == kMacroKeyDown || type_ == kMacroKeyUp) page::SetTipOf(panel_, kValue, 385);
        page::SetTextOf(panel_, kValueLabel,
                        type_ == kMacroButtonDown || type_ == kMacroButtonUp ? 392 : KindText(type_));
    }
}

void MacroEventEditor::ShowOnly(std::initializer_list<unsigned> ids) {
    // Hiding everything first keeps controls shown for an earlier event type from staying visible.
    for (unsigned id : kAll) page::ShowControl(panel_, id, false);
    for (unsigned id : ids) page::ShowControl(panel_, id, true);
}

void MacroEventEditor::Hide() {
    // Clearing stamp_ makes IsShown false, so Apply and the layout treat the editor as closed;
    // clearing capturing_ stops key capture.
    capturing_ = false;
    stamp_ = 0;
    type_ = 0;
    // The panel stays, telling how to open the editor, so the page keeps its shape.
    ShowOnly({kPanel, kKindLabel});
    if (auto* hint = Find<MText>(panel_, kKindLabel)) {
        hint->SetRect(HintRect());
        hint->SetAlignment(DT_CENTER);
        hint->SetTitle(GetLangText(kHintText).c_str());
    }
}

void MacroEventEditor::SetEnabled(bool enabled) {
    // Before Build, panel_ is null and this does nothing.
    for (unsigned id : kAll)
        if (MControl* control = panel_ ? panel_->GetControl(id) : nullptr)
            control->SetEnabled(enabled ? 1 : 0);
}

void MacroEventEditor::Show(int row) {
    CRecordList* events = page_.events_;
    CString text;
    int type = 0, value = 0, stamp = 0;
    // Stamp 0 is refused because a zero stamp_ means the editor is closed. Wheel steps and types
    // outside kMacroDelay to kMacroMoveXY have no editor.
    if (!events || !events->GetRecordInfo(row, text, type, value, stamp) || stamp == 0 ||
        type == kMacroWheelUp || type == kMacroWheelDown || type < kMacroDelay || type > kMacroMoveXY) {
        Hide();
        return;
    }
    capturing_ = false;
    stamp_ = stamp;
    type_ = type;
    if (auto* label = Find<MText>(panel_, kKindLabel)) {
        label->SetRect(kindLabelRect_);
        label->SetAlignment(DT_LEFT);
    }
    if (auto* kind = Find<MComboBox>(panel_, kKind)) {
        // A single item shows the event's kind without offering any other kind to pick.
        kind->DelAllItems();
        kind->AddItem(GetLangText(type == kMacroMoveXY ? 391 : KindText(type)).c_str(), 0);
        kind->SetCurSel(0);
    }
    auto* edit = Find<MEdit>(panel_, kValue);
    if (type == kMacroMoveXY) {
        ShowOnly({kPanel, kKindLabel, kKind, kMoveUp, kMoveDown, kXLabel, kLeft, kRight, kX, kYLabel, kUp,
                  kDown, kY});
        // The low byte holds x with bit 7 as left, and the high byte holds y with bit 15 as up;
        // the radio pairs mirror those two flags.
        const macro::Move move = macro::SplitMove(value);
        if (auto* r = Find<CRadioButton>(panel_, kLeft)) r->SetControlCheck(move.left ? 1 : 0);
        if (auto* r = Find<CRadioButton>(panel_, kRight)) r->SetControlCheck(move.left ? 0 : 1);
        if (auto* r = Find<CRadioButton>(panel_, kUp)) r->SetControlCheck(move.up ? 1 : 0);
        if (auto* r = Find<CRadioButton>(panel_, kDown)) r->SetControlCheck(move.up ? 0 : 1);
        if (auto* x = Find<MEdit>(panel_, kX)) x->SetTitle(std::to_wstring(move.x).c_str());
        if (auto* y = Find<MEdit>(panel_, kY)) y->SetTitle(std::to_wstring(move.y).c_str());
    } else if (type == kMacroButtonDown || type == kMacroButtonUp) {
        ShowOnly({kPanel, kKindLabel, kKind, kMoveUp, kMoveDown, kValueLabel, kButton});
        if (auto* buttons = Find<MComboBox>(panel_, kButton)) {
            // The selection is cleared first, so a value with no entry in kButtons leaves nothing
            // chosen.
            buttons->SetCurSel(-1);
            for (const ButtonItem& item : kButtons)
                if (item.value == value) buttons->SelectData(item.data);
        }
    } else {
        ShowOnly({kPanel, kKindLabel, kKind, kMoveUp, kMoveDown, kValueLabel, kValue});
        const bool key = type == kMacroKeyDown || type == kMacroKeyUp;
        if (edit) {
            // Key events show the key's name, so only the other types are limited to digits.
            edit->SetNumberOnly(key ? 0 : 1);
            edit->SetTitle(key ? macro::KeyName(value).c_str() : std::to_wstring(value).c_str());
            edit->SetTipInfo(key ? GetLangText(385).c_str() : L"");
        }
    }
    ApplyTexts();
}

int MacroEventEditor::EditNumber(unsigned id, int low, int high) {
    auto* edit = Find<MEdit>(panel_, id);
    if (!edit) return low;
    // When the clamp asks for a rewrite, the field is set to the clamped value so it shows what
    // was stored.
    const page::ClampedNumber number = page::ClampNumberText(edit->GetTitle(), low, high);
    if (number.rewrite) edit->SetTitle(std::to_wstring(number.value).c_str());
    return number.value;
}

void MacroEventEditor::Apply(int type, int value, bool pair) {
    CRecordList* events = page_.events_;
    if (!events || !stamp_) return;
    // With pair, type is rounded down to even and both first and first + 1 are written: type 5
    // gives 4 and 5, and type 4 gives the same. This keeps a press's down and up equal.
    const int first = pair ? (type % 2 == 0 ? type : type - 1) : type;
    int changed = 0;
    for (int t = first; t <= (pair ? first + 1 : first); ++t)
        changed += events->SetRecordInfo(stamp_, t, macro::EventText(t, value), value);
    // SetRecordInfo's results are summed, so the list is saved only when some record actually
    // changed.
    if (changed) page_.SaveMacroEvents();
}

void MacroEventEditor::ValueEdited() {
    switch (type_) {
        case kMacroDelay:
            Apply(kMacroDelay, EditNumber(kValue, macro::kMinDelay, macro::kMaxDelay), false);
            break;
        case kMacroKeyDown:
        case kMacroKeyUp:
            // A key is applied only if one was captured during the edit, and it is then cleared so
            // the next edit starts empty.
            if (capturedKey_) Apply(type_, capturedKey_, true);
            capturedKey_ = 0;
            break;
        case kMacroMoveUp:
        case kMacroMoveDown:
        case kMacroMoveLeft:
        case kMacroMoveRight:
            Apply(type_, EditNumber(kValue, macro::kMinMove, macro::kMaxMove), false);
            break;
        default:
            break;
    }
}

void MacroEventEditor::MoveEdited() {
    if (type_ != kMacroMoveXY) return;
    // Both distances and both directions are read again on every change, so one change re-encodes
    // the whole value.
    const int x = EditNumber(kX, macro::kMinMove, macro::kMaxMove);
    const int y = EditNumber(kY, macro::kMinMove, macro::kMaxMove);
    const auto checked = [this](unsigned id) {
        auto* radio = Find<CRadioButton>(panel_, id);
        return radio && radio->GetCheck();
    };
    Apply(kMacroMoveXY, macro::MoveValue(x, checked(kLeft), y, checked(kUp)), false);
}

bool MacroEventEditor::OnNotify(unsigned id, unsigned code, WParam, LParam) {
    // Only kPanel and kKindLabel to kY belong to the editor. All of them return true, even the
    // unhandled ones, so the page does not handle them again.
    if (id < kPanel || (id > kPanel && id < kKindLabel) || id > kY) return false;
    switch (id) {
        case kValue:
            if (code == NOTIFY_EDIT_BEGIN && (type_ == kMacroKeyDown || type_ == kMacroKeyUp)) {
                capturing_ = true;
                capturedKey_ = 0;
            }
            if (code == NOTIFY_EDIT_END) {
                capturing_ = false;
                ValueEdited();
            }
            break;
        case kButton:
            if (code == NOTIFY_CLICK && (type_ == kMacroButtonDown || type_ == kMacroButtonUp))
                if (auto* buttons = Find<MComboBox>(panel_, kButton))
                    for (const ButtonItem& item : kButtons)
                        if (item.data == buttons->GetCurData()) Apply(type_, item.value, true);
            break;
        case kLeft:
        case kRight:
        case kUp:
        case kDown:
            if (code == NOTIFY_CLICK) MoveEdited();
            break;
        case kX:
        case kY:
            if (code == NOTIFY_EDIT_END) MoveEdited();
            break;
        case kMoveUp:
        case kMoveDown:
            // After a successful move, the editor reopens on the current selection so it follows
            // the moved event.
            if (code == NOTIFY_CLICK && page_.events_ && page_.MoveEvent(id == kMoveUp ? 101 : 102))
                Show(page_.events_->GetCurSel());
            break;
        default:
            break;
    }
    return true;
}

bool MacroEventEditor::OnWindowMessage(MessageId msg, WParam wParam, LParam lParam) {
    // Window messages are looked at only while the key field is capturing.
    if (!capturing_) return false;
    auto* edit = Find<MEdit>(panel_, kValue);
    // If the field is gone or hidden, capture ends and the message passes on.
    if (!edit || !edit->IsVisible()) {
        capturing_ = false;
        return false;
    }
    switch (msg) {
        case Msg::KeyDown:
        case Msg::SysKeyDown: {
            const macro::Input input = macro::DecodeWindowInput(msg, wParam, lParam);
            // Repeated downs decode to an empty input, so only the first down of a key is taken.
            if (input.type == kMacroKeyDown) {
                capturedKey_ = input.value;
                edit->SetEditText(input.name.c_str());
                edit->SetSel(-1, -1);
            }
            return true;
        }
        case Msg::KeyUp:
        case Msg::SysKeyUp:
        case Msg::Char:
        case Msg::ImeComposition:
            // Key ups, characters and IME input are swallowed so they never reach the edit as
            // typed text.
            return true;
        case Msg::Activate:
        case Msg::ShowWindow:
            // Deactivation or hiding (wParam 0) ends capture but still lets the message pass on.
            if (wParam == 0) capturing_ = false;
            return false;
        case Msg::KillFocus:
            capturing_ = false;
            return false;
        default:
            return false;
    }
}

}  // namespace vantrel
