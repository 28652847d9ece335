/*
 * Builds and runs the button tab: a clickable mouse picture with one label per button, an editor
 * for the selected button's function, and a response-time field. Clicking a button calls
 * SelectButton, which fills the editor from the stored row, or from the model's factory row when
 * none is stored. Choosing a type shows one of three editor parts: the function selector, the
 * keyboard-key section or the rapid-fire section. The Apply methods build a row and pass it to
 * Assign, which checks the left-click rule, saves the row and queues a device task. While a key
 * edit is active, OnWindowMessage takes the keyboard messages for it. Build must run first,
 * because every other method works through the page and control pointers it sets.
 */
#include "ui/ButtonPage.h"

#include <algorithm>
#include <array>

#include "orv/Area.h"
#include "orv/MButton.h"
#include "orv/MComboBox.h"
#include "orv/MEdit.h"
#include "orv/MPanel.h"
#include "orv/MPicture.h"
#include "orv/MText.h"
#include "orv/MouseCtrl.h"
#include "orv/Notify.h"
#include "orv/NumberEdit.h"
#include "protocol/ButtonMap.h"
#include "protocol/KeyCodes.h"
#include "shell/Folders.h"
#include "shell/LangText.h"
#include "store/ConfigStore.h"
#include "ui/ButtonFunctions.h"
#include "ui/LeftClickGuard.h"
#include "ui/PageContext.h"
#include "ui/PageControls.h"

namespace vantrel {

using namespace Orv;
using namespace protocol;
using page::Find;

namespace {

// The response time is kept per profile under this config key, and is always shown and saved
// within 0 to kMaxResponseTime.
constexpr const wchar_t* kResponseTimeKey = L"button_respondtime";
constexpr int kMaxResponseTime = 20;
// Repeat count and interval of a rapid-fire button are one byte each on the mouse.
constexpr int kMinRepeat = 1;
constexpr int kMaxRepeat = 255;
// A rapid-fire value carries its source above the low byte: 1 a mouse button, 2 a keyboard key.
constexpr int kFireSourceShift = 10;
// Worked example: mouse button 3 is stored as 3 | (1 << 10) = 1027, and reads back as source 1027
// >> 10 = 1 and button 1027 & 0xFF = 3. A keyboard source stores 2 << 10 together with the raw
// virtual key.
constexpr int kFireFromButton = 1;

// Message boxes (language texts) and their kinds.
constexpr int kOneButton = 0;
constexpr int kTwoButtons = 4;
// This restore message is shown with caption 120 for one button and 121 for all buttons, the same
// texts as the reset button's tip and the reset-all button's title.
constexpr int kConfirmRestore = 220;
constexpr int kLeftClickNeeded = 222;
constexpr int kLeftClickCaption = 223;
constexpr int kUnsendableKey = 224;
constexpr int kKeyboardCaption = 133;

// These three arrays are parallel: index i gives a toggle's control id, its modifier bit and its
// title. On screen the order is Ctrl, Win, Alt, Shift, while KeyboardKeyText writes the modifiers
// in its own order.
constexpr std::array<unsigned, 4> kToggles{ButtonPage::kCtrl, ButtonPage::kWin, ButtonPage::kAlt,
                                           ButtonPage::kShift};
constexpr std::array<int, 4> kToggleBits{kModCtrl, kModWin, kModAlt, kModShift};
constexpr std::array<const wchar_t*, 4> kToggleTitles{L"Ctrl", L"Win", L"Alt", L"Shift"};
constexpr std::array<unsigned, 6> kKeyboardSection{ButtonPage::kKeyEdit, ButtonPage::kCtrl,
                                                   ButtonPage::kWin,     ButtonPage::kAlt,
                                                   ButtonPage::kShift,   ButtonPage::kApplyKey};
// This section and the keyboard section occupy the same rows as the function selector.
// RefreshSubFunctions hides all three before showing one, so they never overlap on screen.
constexpr std::array<unsigned, 11> kFireSection{
    ButtonPage::kFireSource,    ButtonPage::kFireSourceLabel, ButtonPage::kFireButton,
    ButtonPage::kFireKeyEdit,   ButtonPage::kCountLabel,      ButtonPage::kCountEdit,
    ButtonPage::kIntervalLabel, ButtonPage::kIntervalBox,     ButtonPage::kIntervalUnit,
    ButtonPage::kIntervalEdit,  ButtonPage::kApplyFire};
// Fire-key sources (text, data) and the mouse buttons a rapid fire can repeat.
constexpr std::array<FunctionItem, 2> kFireSources{{{130, 1}, {133, 2}}};
// The data here is the low byte of a rapid-fire value taken from a mouse button. It is not the
// kMouse function value.
constexpr std::array<FunctionItem, 5> kFireButtons{{{150, 1}, {151, 2}, {152, 3}, {153, 4}, {154, 5}}};

// OnNotify ignores every id outside the picture and these two ranges, so a control id added
// outside them gets no handling.
bool IsPageControl(unsigned id) {
    return id == ButtonPage::kPicture || (id >= ButtonPage::kBackground && id <= ButtonPage::kResetAll) ||
           (id >= ButtonPage::kResponseArea && id <= ButtonPage::kResponseTime);
}

// Clears the list before adding. The selection is left to the caller: Build sets item 0, and
// FillFunctions sets 0, or -1 when the list is empty.
void Fill(MComboBox* combo, std::span<const FunctionItem> items) {
    if (!combo) return;
    combo->DelAllItems();
    for (const FunctionItem& item : items) combo->AddItem(GetLangText(item.text).c_str(), item.data);
}

// Rewrites the texts of a combo's items in place, keeping its selection.
void Translate(MComboBox* combo, std::span<const FunctionItem> items) {
    // Items are matched by their data. An item whose data is not in the table keeps its text,
    // which is why the macro list is rebuilt rather than translated.
    if (!combo) return;
    for (int i = 0; i < combo->GetCount(); ++i) {
        const long data = combo->GetItemData(i);
        const auto item =
            std::find_if(items.begin(), items.end(), [&](const FunctionItem& f) { return f.data == data; });
        if (item != items.end()) combo->SetItemText(i, GetLangText(item->text));
    }
}

// Selects the item with this data; false (selection unchanged) when there is none.
bool Choose(MComboBox* combo, long data) {
    // The data is looked up before it is selected, so a missing value leaves the old selection and
    // the caller can choose its own fallback.
    if (!combo || combo->FindData(data) < 0) return false;
    combo->SelectData(data);
    return true;
}

// The virtual key goes through the usage code, so the name shown is the one the key tables give
// for what the mouse would send.
std::wstring KeyName(int virtualKey) {
    return std::wstring(UsageToKeyName(VirtualKeyToUsage(virtualKey)));
}

}  // namespace

// ---- Construction and placement ----

void ButtonPage::Build(MPanel& page) {
    // page_ is set first because every page helper below finds and places controls through it.
    page_ = &page;
    page::MakeRoundArea(page, kBackground, 0xC8191919);
    page::MakeRoundArea(page, kResponseArea, 0xC81E1E1E);
    page::MakeSection(page, kEditorSection);
    if (auto* picture =
            dynamic_cast<MPicture*>(page.CreateControl(L"MPicture", kPicture, CRect(), L"", 1, 1)))
        picture->SetShowMode(SHOW_MODE_STRETCH, 4);
    // buttons_, types_, functions_ and the edits may be null if creation fails, and every later
    // use checks them.
    buttons_ = dynamic_cast<MouseCtrl*>(page.CreateControl(L"MouseCtrl", kButtons, CRect(), L"", 1, 1));
    if (buttons_) {
        buttons_->SetImage(L"img_key_bkg.png", 2);
        buttons_->SetTextColor(page::kMutedText);
        // Small enough that the usual functions fit a label in every language; longer ones show whole in
        // the label's tooltip.
        buttons_->SetFont(page::kFontName, 11, 0);
    }
    page::MakeReset(page, kResetButton);
    page::MakeButton(page, kResetAll);
    page::MakeText(page, kHeading, 16);

    types_ = page::MakeCombo(page, kTypeSelector);
    Fill(types_, FunctionTypes());
    // Item 0 is selected so that RefreshSubFunctions at the end of Build has a type to show.
    if (types_) types_->SetCurSel(0);
    functions_ = page::MakeCombo(page, kFunctionSelector);

    keyEdit_ = page::MakeEdit(page, kKeyEdit, true);
    for (std::size_t i = 0; i < kToggles.size(); ++i) {
        if (auto* toggle =
                dynamic_cast<MButton3*>(page.CreateControl(L"MButton3", kToggles[i], CRect(), L"", 1, 1))) {
            toggle->SetImage(L"img_button2.png", 4);
            toggle->SetTextColor(page::kWhite);
            toggle->SetCheckedTextColor(page::kWhite);
            toggle->SetFontWidth(13);
            toggle->SetAlignment(DT_CENTER);
            toggle->SetTitle(kToggleTitles[i]);
        }
    }
    page::MakeButton(page, kApplyKey);

    page::MakeText(page, kFireSourceLabel, 14, page::kMutedText);
    fireSource_ = page::MakeCombo(page, kFireSource);
    Fill(fireSource_, kFireSources);
    fireButton_ = page::MakeCombo(page, kFireButton);
    Fill(fireButton_, kFireButtons);
    fireKeyEdit_ = page::MakeEdit(page, kFireKeyEdit, true);
    page::MakeText(page, kCountLabel, 14, page::kMutedText);
    page::MakeEdit(page, kCountEdit, true);
    page::MakeText(page, kIntervalLabel, 14, page::kMutedText);
    if (auto* box = dynamic_cast<CArea*>(page.CreateControl(L"CArea", kIntervalBox, CRect(), L"", 1, 1)))
        box->SetTransparent(0, 0, 0x333333);
    if (auto* unit = page::MakeText(page, kIntervalUnit, 14, page::kMutedText)) unit->SetTitle(L"ms");
    page::MakeEdit(page, kIntervalEdit, false);
    page::MakeButton(page, kApplyFire);

    page::MakeText(page, kResponseLabel, 14);
    if (auto* response =
            dynamic_cast<NumberEdit*>(page.CreateControl(L"NumberEdit", kResponseTime, CRect(), L"", 1, 1))) {
        response->SetImage(L"img_edit.png", 4);
        response->SetTextColor(page::kWhite);
    }

    // Both sections start hidden. RefreshSubFunctions(false) then fills and shows the function
    // selector for the first type, without applying anything.
    ShowKeyboardSection(false);
    ShowFireKeySection(false);
    ApplyTexts();
    // Until a model and a profile are known: the skin's mouse and the mouse functions.
    LoadPicture();
    RefreshSubFunctions(false);
}

void ButtonPage::Layout(CRect page) {
    // The picture and its labels on the left: the callout points of a model's description are placed
    // for a 360 x 560 picture at (200, 10) of the label control.
    const CRect labels(page.left, page.top + 30, page.left + 720, page.top + 620);
    page::Place(page_, kBackground, page);
    page::Place(page_, kButtons, labels);
    page::Place(page_, kPicture,
                CRect(labels.left + 200, labels.top + 10, labels.left + 560, labels.top + 570));

    // The editor on the right, the response time under it.
    const int left = page.left + 730;
    const int right = page.right - 20;
    const int x0 = left + 20;
    const int x1 = right - 20;
    const int split = x0 + 166;  // labels left of it, their fields right of it
    const int top = page.top + 30;
    page::Place(page_, kEditorSection, CRect(left, top, right, top + 440));
    page::Place(page_, kHeading, CRect(x0, top + 20, x1 - 32, top + 44));
    page::Place(page_, kResetButton, CRect(x1 - 24, top + 20, x1, top + 44));
    page::Place(page_, kTypeSelector, CRect(x0, top + 58, x1, top + 90));
    page::Place(page_, kFunctionSelector, CRect(x0, top + 104, x1, top + 136));

    page::Place(page_, kKeyEdit, CRect(x0, top + 102, x1, top + 138));
    // Four toggles share the width with three 8-pixel gaps, and the last one stretches to x1 to
    // absorb the rounding. For a width of 330, each toggle is (330 - 24) / 4 = 76 wide and starts
    // 84 after the last, and the fourth ends up 78 wide.
    const int toggleWidth = (x1 - x0 - 3 * 8) / 4;
    for (std::size_t i = 0; i < kToggles.size(); ++i) {
        const int x = x0 + int(i) * (toggleWidth + 8);
        page::Place(page_, kToggles[i],
                    CRect(x, top + 150, i + 1 == kToggles.size() ? x1 : x + toggleWidth, top + 182));
    }
    page::Place(page_, kApplyKey, CRect(x0, top + 196, x1, top + 228));

    page::Place(page_, kFireSourceLabel, CRect(x0, top + 104, split - 6, top + 136));
    page::Place(page_, kFireSource, CRect(split, top + 104, x1, top + 136));
    page::Place(page_, kFireButton, CRect(x0, top + 148, x1, top + 180));
    // The fire-button combo and the fire-key edit share one row; ShowFireSource shows only one of
    // them.
    page::Place(page_, kFireKeyEdit, CRect(x0, top + 146, x1, top + 182));
    page::Place(page_, kCountLabel, CRect(x0, top + 194, split - 6, top + 228));
    page::Place(page_, kCountEdit, CRect(split, top + 193, x1, top + 229));
    page::Place(page_, kIntervalLabel, CRect(x0, top + 240, split - 6, top + 274));
    page::Place(page_, kIntervalBox, CRect(split, top + 240, x1, top + 274));
    page::Place(page_, kIntervalEdit, CRect(split + 6, top + 242, x1 - 36, top + 272));
    page::Place(page_, kIntervalUnit, CRect(x1 - 32, top + 242, x1 - 6, top + 272));
    page::Place(page_, kApplyFire, CRect(x0, top + 290, x1, top + 322));

    page::Place(page_, kResetAll, CRect(x0, top + 388, x1, top + 420));

    const int responseTop = top + 456;
    page::Place(page_, kResponseArea, CRect(left, responseTop, right, responseTop + 110));
    page::Place(page_, kResponseLabel, CRect(x0, responseTop + 14, x1, responseTop + 40));
    page::Place(page_, kResponseTime, CRect(x0, responseTop + 52, x0 + 150, responseTop + 88));
}

// Ends by retranslating the combos and reloading every button label, so the whole page follows the
// current language.
void ButtonPage::ApplyTexts() {
    page::SetTipOf(page_, kResetButton, 120);
    page::SetTextOf(page_, kResetAll, 121);
    page::SetTextOf(page_, kHeading, 129);
    page::SetTextOf(page_, kApplyKey, 41);
    page::SetTextOf(page_, kApplyFire, 41);
    page::SetTextOf(page_, kFireSourceLabel, 210);
    page::SetTextOf(page_, kCountLabel, 211);
    page::SetTextOf(page_, kIntervalLabel, 212);
    page::SetTextOf(page_, kResponseLabel, 123);
    if (keyEdit_) keyEdit_->SetTipInfo(GetLangText(122).c_str());
    if (fireKeyEdit_) fireKeyEdit_->SetTipInfo(GetLangText(122).c_str());
    TranslateItems();
    LoadLabels();
}

void ButtonPage::TranslateItems() {
    Translate(types_, FunctionTypes());
    Translate(fireSource_, kFireSources);
    Translate(fireButton_, kFireButtons);
    if (!types_ || !functions_) return;
    const int type = int(types_->GetCurData());
    // Macro names get their prefix word from MacroDisplayName, which Translate cannot match by
    // data. The list is refilled instead, and because FillFunctions selects item 0, the chosen
    // macro is selected again afterwards.
    if (type == kButtonMacro) {
        // Macro names carry the language's word for a macro.
        const long chosen = functions_->GetCurData();
        FillFunctions(type);
        functions_->SelectData(chosen);
    } else {
        Translate(functions_, FunctionsOfType(type));
    }
}

// ---- Loading ----

std::vector<KeyAssignmentRecord> ButtonPage::Rows() {
    std::vector<KeyAssignmentRecord> rows;
    // The list is empty when there is no store.
    if (ConfigStore* store = context_.Store()) store->ListKeyAssignments(context_.Profile(), rows);
    return rows;
}

const ButtonLayout* ButtonPage::Buttons() const {
    const DeviceDescription* description = context_.Description();
    // Null when there is no description, or when the description has no button layout.
    return description && description->buttons ? &*description->buttons : nullptr;
}

// Returns the first factory row for the key, as a pointer into the description's defaults.
const KeyAssignmentRecord* ButtonPage::FactoryRow(int keyCode) const {
    const ButtonLayout* layout = Buttons();
    if (!layout) return nullptr;
    const auto found = std::find_if(layout->defaults.begin(), layout->defaults.end(),
                                    [&](const KeyAssignmentRecord& d) { return d.keyCode == keyCode; });
    return found == layout->defaults.end() ? nullptr : &*found;
}

void ButtonPage::Load() {
    if (!page_) return;
    // Any key capture is ended first, so a capture started under the previous profile does not
    // carry over.
    EndCapture();
    LoadPicture();
    if (buttons_) {
        buttons_->DeleteAllItems();
        if (const ButtonLayout* layout = Buttons())
            for (const ButtonLayoutItem& item : layout->items)
                buttons_->AddItem(L"", item.keyValue, item.direction, item.points[0], item.points[1],
                                  item.points[2]);
    }
    LoadLabels();
    // Button 1 is selected, which also loads the editor from that button's stored or factory row.
    SelectButton(1);

    if (auto* response = Find<NumberEdit>(page_, kResponseTime)) {
        std::wstring stored;
        if (ConfigStore* store = context_.Store())
            store->GetConfigValue(context_.Profile(), kResponseTimeKey, stored);
        // A stored value outside 0 to 20 is shown clamped. The store itself is only rewritten when
        // the field is later edited.
        response->SetEditText(
            std::to_wstring(page::ClampNumberText(stored, 0, kMaxResponseTime).value).c_str());
        response->UpdateControl(1);
    }
}

void ButtonPage::LoadPicture() {
    // The model's own picture when its description names one that is there; the skin's otherwise.
    std::wstring file = L"device/img_mouse_layout.png";
    if (const DeviceDescription* description = context_.Description(); description && description->image) {
        std::wstring own = *description->image;
        std::replace(own.begin(), own.end(), L'\\', L'/');
        // Backslashes become slashes and any name containing ".." is refused, so the picture is
        // always looked for under the program's device folder.
        if (!own.empty() && own.find(L"..") == std::wstring::npos)
            file = GetModuleFolder() + L"device/" + own;
    }
    // picture_ remembers the last file asked for, so an unchanged model does not reload its
    // picture. If loading failed, that same name is not tried again until the file changes.
    if (file == picture_) return;
    picture_ = file;
    auto* picture = Find<MPicture>(page_, kPicture);
    if (picture && !picture->SetImage(file.c_str(), 1)) picture->SetImage(L"device/img_mouse_layout.png", 1);
}

void ButtonPage::LoadLabels() {
    if (!buttons_) return;
    // Layout captions are set first, then stored rows overwrite them, so a button without a row
    // keeps its layout caption.
    if (const ButtonLayout* layout = Buttons())
        for (const ButtonLayoutItem& item : layout->items)
            SetLabel(item.keyValue, GetLangText(item.captionText));
    for (const KeyAssignmentRecord& row : Rows()) SetLabel(row.keyCode, DescribeAssignment(row));
}

void ButtonPage::SetLabel(int keyCode, const std::wstring& text) {
    if (buttons_) buttons_->SetItemKeyDesc(keyCode, text);
}

void ButtonPage::SelectButton(int keyCode) {
    // selected_ is set even when no item has this key, and the editor then shows that key's stored
    // or factory row.
    selected_ = keyCode;
    if (buttons_) {
        for (int i = 0; i < buttons_->GetItemCount(); ++i)
            if (buttons_->GetItemKeyValue(i) == keyCode) {
                buttons_->SetSelectItem(i);
                break;
            }
    }
    ShowKeyAssignment();
}

// ---- The editor ----

void ButtonPage::ShowKeyAssignment() {
    if (!types_ || !functions_) return;
    KeyAssignmentRecord row;
    ConfigStore* store = context_.Store();
    // A row whose macroType is 0 is treated as not stored, the same as a missing row.
    const bool stored =
        store && store->GetKeyAssignment(context_.Profile(), selected_, row) && row.macroType != 0;
    if (!stored) {
        // The button does its factory function: show that one chosen.
        const KeyAssignmentRecord* factory = FactoryRow(selected_);
        // The factory type is chosen when the selector has it; otherwise item 0. Its function is
        // selected only if that type actually became current.
        if (!factory || !Choose(types_, factory->macroType)) types_->SetCurSel(0);
        RefreshSubFunctions(false);
        if (factory && factory->macroType == types_->GetCurData())
            functions_->SelectData(factory->macroValue);
        return;
    }
    if (!Choose(types_, row.macroType)) types_->SetCurSel(-1);
    // RefreshSubFunctions resets the shown section to its defaults, so the switch below must come
    // after it to put the row's values in place.
    RefreshSubFunctions(false);
    SetLabel(selected_, DescribeAssignment(row));
    switch (row.macroType) {
        case kButtonKeyboard: {
            for (std::size_t i = 0; i < kToggles.size(); ++i)
                if (auto* toggle = Find<MButton3>(page_, kToggles[i]))
                    toggle->SetCheck((row.macroValue2 & kToggleBits[i]) ? 1 : 0);
            // The row stores a usage code. It is turned back into a virtual key so that
            // ApplyKeyboardKey can convert it again unchanged.
            keyboardKey_ = UsageToVirtualKey(row.macroValue);
            if (keyEdit_) keyEdit_->SetTitle(std::wstring(UsageToKeyName(row.macroValue)).c_str());
            break;
        }
        case kButtonTwoParameters: {
            // Interval is macroValue2 and count is macroValue3, the same fields ApplyFireKey
            // writes.
            if (auto* interval = Find<MEdit>(page_, kIntervalEdit))
                interval->SetTitle(std::to_wstring(row.macroValue2).c_str());
            if (auto* count = Find<MEdit>(page_, kCountEdit))
                count->SetTitle(std::to_wstring(row.macroValue3).c_str());
            const int source = row.macroValue >> kFireSourceShift;
            if (fireSource_) fireSource_->SelectData(source);
            ShowFireSource(source);
            if (source == kFireFromButton) {
                if (fireButton_) fireButton_->SelectData(row.macroValue & 0xFF);
            } else {
                fireKey_ = row.macroValue & 0xFF;
                if (fireKeyEdit_) fireKeyEdit_->SetTitle(KeyName(fireKey_).c_str());
            }
            break;
        }
        default:
            functions_->SelectData(row.macroValue);
            break;
    }
}

void ButtonPage::RefreshSubFunctions(bool chosen) {
    if (!types_ || !functions_) return;
    // Capture is ended first so that no key goes to an edit that is about to be hidden. chosen is
    // true only when the user picked the type; loading passes false, so nothing is applied while
    // loading.
    EndCapture();
    ShowKeyboardSection(false);
    ShowFireKeySection(false);
    page::ShowControl(page_, kFunctionSelector, false);
    const int type = int(types_->GetCurData());
    switch (type) {
        case kButtonKeyboard:
            ShowKeyboardSection(true);
            // The key is what the user presses next.
            if (chosen && keyEdit_) keyEdit_->ShowEdit();
            break;
        case kButtonTwoParameters:
            ShowFireKeySection(true);
            break;
        case kButtonOther10:
            // This type has no choices to offer and is applied at once, but only when the user
            // picks it.
            if (chosen) ApplyDisabled();
            break;
        default:
            FillFunctions(type);
            page::ShowControl(page_, kFunctionSelector, true);
            break;
    }
}

void ButtonPage::FillFunctions(int type) {
    if (!functions_) return;
    if (type != kButtonMacro) {
        Fill(functions_, FunctionsOfType(type));
    } else {
        functions_->DelAllItems();
        std::vector<MacroRecord> macros;
        // Macros are shared by the whole model, so the list comes from the store with each macroId
        // as the item data.
        if (ConfigStore* store = context_.Store()) store->ListMacros(macros);
        for (const MacroRecord& macro : macros)
            functions_->AddItem(MacroDisplayName(macro.name).c_str(), macro.macroId);
    }
    // -1 marks an empty list; ApplyFunction then does nothing.
    functions_->SetCurSel(functions_->GetCount() > 0 ? 0 : -1);
}

void ButtonPage::ShowKeyboardSection(bool show) {
    for (unsigned id : kKeyboardSection) page::ShowControl(page_, id, show);
    // Showing the section clears the toggles and the key, so each showing starts empty; hiding it
    // keeps what was entered.
    if (!show) return;
    for (unsigned id : kToggles)
        if (auto* toggle = Find<MButton3>(page_, id)) toggle->SetCheck(0);
    keyboardKey_ = 0;
    if (keyEdit_) keyEdit_->SetTitle(L"");
}

void ButtonPage::ShowFireKeySection(bool show) {
    for (unsigned id : kFireSection) page::ShowControl(page_, id, show);
    if (!show) return;
    // Each showing starts from a mouse-button source, button 1, a count of 1 and an interval of
    // 10.
    if (fireSource_) fireSource_->SetCurSel(0);
    if (fireButton_) fireButton_->SetCurSel(0);
    if (auto* count = Find<MEdit>(page_, kCountEdit)) count->SetTitle(L"1");
    if (auto* interval = Find<MEdit>(page_, kIntervalEdit)) interval->SetTitle(L"10");
    fireKey_ = 0;
    if (fireKeyEdit_) fireKeyEdit_->SetTitle(L"");
    ShowFireSource(kFireFromButton);
}

void ButtonPage::ShowFireSource(int source) {
    page::ShowControl(page_, kFireButton, source == kFireFromButton);
    page::ShowControl(page_, kFireKeyEdit, source != kFireFromButton);
}

// ---- Changes ----

bool ButtonPage::Assign(KeyAssignmentRecord row, bool waited) {
    ConfigStore* store = context_.Store();
    if (!store) return false;
    row.profile = context_.Profile();
    row.layer = 0;
    row.keyCode = selected_;
    if (!KeepsLeftClick(Rows(), Buttons(), row)) {
        context_.Ask(kLeftClickNeeded, kLeftClickCaption, kOneButton);
        ShowKeyAssignment();
        return false;
    }
    // When both values are 0, a zero result from SaveKeyAssignment still counts as done, and all
    // labels are reloaded so the button shows its layout caption again.
    const bool factory = row.macroValue == 0 && row.macroValue2 == 0;
    if (store->SaveKeyAssignment(row) == 0 && !factory) {
        // Not stored: the editor goes back to what the button has.
        ShowKeyAssignment();
        return false;
    }
    if (factory) LoadLabels();
    ShowKeyAssignment();
    if (waited)
        context_.QueueWaitedTask(kTaskButtons);
    else
        context_.QueueTask(kTaskButtons);
    return true;
}

// Runs as soon as a function is clicked; there is no separate apply button for the function
// selector.
void ButtonPage::ApplyFunction() {
    if (!types_ || !functions_ || functions_->GetCurSel() < 0) return;
    KeyAssignmentRecord row;
    row.macroType = int(types_->GetCurData());
    row.macroValue = int(functions_->GetCurData());
    row.macroText = functions_->GetItemText(functions_->GetCurSel());
    if (row.macroType == kButtonMacro) {
        // The macro's own name, so the label follows the language as the lists do.
        MacroRecord macro;
        // The macro's own name is stored, so DescribeAssignment can add the current language's
        // word for macro to it.
        if (ConfigStore* store = context_.Store(); store && store->GetMacro(row.macroValue, macro))
            row.macroText = macro.name;
    }
    const bool macro = row.macroType == kButtonMacro;
    // After the first successful macro assignment on this page, every later function assignment is
    // queued waited as well.
    if (!Assign(row, macroAssigned_ || macro)) return;
    if (macro) macroAssigned_ = true;
}

void ButtonPage::ApplyKeyboardKey() {
    const int usage = VirtualKeyToUsage(keyboardKey_);
    // VirtualKeyToUsage gives 0 both when no key has been captured (keyboardKey_ is 0) and when
    // the mouse has no usage code for the key.
    if (usage == 0) {
        // Nothing pressed yet, or a key the mouse cannot send: a button that would do nothing is refused.
        context_.Ask(kUnsendableKey, kKeyboardCaption, kOneButton);
        return;
    }
    int modifiers = 0;
    for (std::size_t i = 0; i < kToggles.size(); ++i)
        if (auto* toggle = Find<MButton3>(page_, kToggles[i]); toggle && toggle->GetCheck())
            modifiers |= kToggleBits[i];
    KeyAssignmentRecord row;
    row.macroType = kButtonKeyboard;
    row.macroValue = usage;
    row.macroValue2 = modifiers;
    row.macroText = KeyboardKeyText(modifiers, UsageToKeyName(usage));
    Assign(row);
}

void ButtonPage::ApplyFireKey() {
    // A missing source combo counts as a mouse-button source, and a missing button combo as button
    // 1.
    const int source = fireSource_ ? int(fireSource_->GetCurData()) : kFireFromButton;
    KeyAssignmentRecord row;
    row.macroType = kButtonTwoParameters;
    if (source == kFireFromButton) {
        row.macroValue =
            (fireButton_ ? int(fireButton_->GetCurData()) : 1) | (kFireFromButton << kFireSourceShift);
    } else {
        if (VirtualKeyToUsage(fireKey_) == 0) {
            context_.Ask(kUnsendableKey, kKeyboardCaption, kOneButton);
            return;
        }
        // Unlike a keyboard assignment, the rapid-fire value keeps the virtual key itself; the
        // usage lookup only checks that the mouse can send it.
        row.macroValue = (source << kFireSourceShift) | fireKey_;
    }
    // Both fields are clamped to 1 to 255, and any value that was changed is written back into its
    // edit.
    row.macroValue2 = EditNumber(kIntervalEdit, kMinRepeat, kMaxRepeat);
    row.macroValue3 = EditNumber(kCountEdit, kMinRepeat, kMaxRepeat);
    row.macroText = GetLangText(135);
    Assign(row);
}

void ButtonPage::ApplyDisabled() {
    KeyAssignmentRecord row;
    row.macroType = kButtonOther10;
    row.macroValue = 1;
    // The same text DescribeAssignment shows for this type, so the label and the stored text
    // match.
    row.macroText = GetLangText(190);
    Assign(row);
}

void ButtonPage::RestoreButton() {
    ConfigStore* store = context_.Store();
    // The left-click check runs before the confirmation, so a refused restore never asks first.
    // Ask returning 1 means the user confirmed. The save result is not checked: labels and editor
    // reload either way.
    if (!store) return;
    // Without a row the button does its factory function, on the mouse and in the editor. That can take
    // the left click too: a button that was given it while the left button does something else.
    KeyAssignmentRecord row;
    row.profile = context_.Profile();
    row.keyCode = selected_;
    if (!KeepsLeftClick(Rows(), Buttons(), row)) {
        context_.Ask(kLeftClickNeeded, kLeftClickCaption, kOneButton);
        return;
    }
    if (context_.Ask(kConfirmRestore, 120, kTwoButtons) != 1) return;
    store->SaveKeyAssignment(row);
    LoadLabels();
    ShowKeyAssignment();
    context_.QueueTask(kTaskButtons);
}

void ButtonPage::RestoreAll() {
    // On a store failure the editor is redrawn from whatever rows remain. On success the labels
    // are rebuilt and button 1 is selected again.
    if (context_.Ask(kConfirmRestore, 121, kTwoButtons) != 1) return;
    ConfigStore* store = context_.Store();
    if (!store || !store->DeleteKeyAssignments(context_.Profile())) {
        ShowKeyAssignment();
        return;
    }
    LoadLabels();
    SelectButton(1);
    context_.QueueTask(kTaskButtons);
}

// Returns low when the edit is missing. Text that is out of range or not a number is replaced by
// the clamped value.
int ButtonPage::EditNumber(unsigned id, int low, int high) {
    auto* edit = Find<MEdit>(page_, id);
    if (!edit) return low;
    const page::ClampedNumber number = page::ClampNumberText(edit->GetTitle(), low, high);
    if (number.rewrite) edit->SetTitle(std::to_wstring(number.value).c_str());
    return number.value;
}

void ButtonPage::ClampEdit(unsigned id, int low, int high) {
    EditNumber(id, low, high);
}

// stepped is true for a click on the number control. A click always saves and queues the device
// task, while leaving the field saves only when the clamped text differs from the stored one.
void ButtonPage::ResponseTimeEdited(bool stepped) {
    auto* response = Find<NumberEdit>(page_, kResponseTime);
    ConfigStore* store = context_.Store();
    if (!response || !store) return;
    const page::ClampedNumber number = page::ClampNumberText(response->GetEditText(), 0, kMaxResponseTime);
    const std::wstring text = std::to_wstring(number.value);
    if (number.rewrite) {
        response->SetEditText(text.c_str());
        response->UpdateControl(1);
    }
    std::wstring stored;
    store->GetConfigValue(context_.Profile(), kResponseTimeKey, stored);
    // Leaving the field without a change sends nothing.
    if (!stepped && stored == text) return;
    // If the value cannot be saved, no device task is queued.
    if (!store->SetConfigValue(context_.Profile(), kResponseTimeKey, text)) return;
    context_.QueueTask(kTaskPerformance14);
}

// ---- Key capture ----

void ButtonPage::StartCapture(KeyCapture::Target target) {
    capture_.Start(target);
}

void ButtonPage::StopCapture(KeyCapture::Target target) {
    capture_.Stop(target);
}

void ButtonPage::EndCapture() {
    // The target is read before Stop so that the right edit can be hidden afterwards.
    const KeyCapture::Target target = capture_.Active();
    capture_.Stop();
    if (target == KeyCapture::Target::KeyboardKey && keyEdit_) keyEdit_->HideEdit();
    if (target == KeyCapture::Target::FireKey && fireKeyEdit_) fireKeyEdit_->HideEdit();
}

void ButtonPage::Captured(int virtualKey) {
    // The captured key goes to the variable of whichever edit is capturing, as a raw virtual key.
    const bool keyboard = capture_.Active() == KeyCapture::Target::KeyboardKey;
    (keyboard ? keyboardKey_ : fireKey_) = virtualKey;
    // The edit keeps editing (and capturing) while it shows the key.
    if (MEdit* edit = keyboard ? keyEdit_ : fireKeyEdit_) {
        edit->SetEditText(KeyName(virtualKey).c_str());
        edit->SetSel(-1, -1);
    }
}

bool ButtonPage::OnWindowMessage(MessageId msg, WParam wParam, LParam) {
    // Returning true consumes the message. While no capture is active, every message goes on as
    // usual.
    if (!capture_.IsActive()) return false;
    // Another tab may have hidden the page while its edit kept the focus.
    MEdit* edit = capture_.Active() == KeyCapture::Target::KeyboardKey ? keyEdit_ : fireKeyEdit_;
    // A capture whose page or edit is no longer visible is ended instead of taking keys.
    if (!page_ || !page_->IsVisible() || !edit || !edit->IsVisible()) {
        EndCapture();
        return false;
    }
    switch (msg) {
        case Msg::KeyDown:
        case Msg::SysKeyDown: {
            const unsigned vk = unsigned(wParam);
            capture_.Pressed(vk);
            // A key typed with modifiers held gives the toggles those modifiers; without any held, the
            // toggles keep what the user clicked.
            const int key = capture_.Take(vk);
            // Only for the keyboard target, and only when the key is not itself a modifier:
            // pressing Ctrl then A sets the Ctrl toggle alone and captures A.
            if (key && capture_.Active() == KeyCapture::Target::KeyboardKey && capture_.HeldModifiers() &&
                !KeyCapture::ModifierBit(vk)) {
                for (std::size_t i = 0; i < kToggles.size(); ++i)
                    if (auto* toggle = Find<MButton3>(page_, kToggles[i]))
                        toggle->SetCheck((capture_.HeldModifiers() & kToggleBits[i]) ? 1 : 0);
            }
            if (key) Captured(key);
            // The edit shows the key's name, never the typed character.
            return true;
        }
        case Msg::KeyUp:
        case Msg::SysKeyUp:
            capture_.Released(unsigned(wParam));
            return true;
        // Typed characters and IME input are swallowed so they never reach the edit's text.
        case Msg::Char:
        case Msg::ImeComposition:
            return true;
        case Msg::Activate:
        case Msg::ShowWindow:
            // wParam 0 means deactivation or hiding. The capture ends, and the message still goes
            // on to other handlers.
            if (wParam == 0) EndCapture();
            return false;
        case Msg::KillFocus:
            EndCapture();
            return false;
        default:
            return false;
    }
}

// ---- Notifications ----

bool ButtonPage::OnNotify(unsigned id, unsigned code, WParam, LParam) {
    // Returns true for every page control, even when its code is ignored, and false for any other
    // id.
    if (!IsPageControl(id)) return false;
    switch (id) {
        case kButtons:
            if (code == NOTIFY_CLICK && buttons_) {
                const int index = buttons_->GetSelectItem();
                if (index >= 0) SelectButton(buttons_->GetItemKeyValue(index));
            }
            break;
        case kTypeSelector:
            if (code == NOTIFY_CLICK) RefreshSubFunctions(true);
            break;
        case kFunctionSelector:
            if (code == NOTIFY_CLICK) ApplyFunction();
            break;
        case kApplyKey:
            if (code == NOTIFY_CLICK) ApplyKeyboardKey();
            break;
        case kApplyFire:
            if (code == NOTIFY_CLICK) ApplyFireKey();
            break;
        case kFireSource:
            if (code == NOTIFY_CLICK && fireSource_) ShowFireSource(int(fireSource_->GetCurData()));
            break;
        case kKeyEdit:
        case kFireKeyEdit: {
            const auto target =
                id == kKeyEdit ? KeyCapture::Target::KeyboardKey : KeyCapture::Target::FireKey;
            if (code == NOTIFY_EDIT_BEGIN) StartCapture(target);
            if (code == NOTIFY_EDIT_END) StopCapture(target);
            break;
        }
        case kCountEdit:
        case kIntervalEdit:
            if (code == NOTIFY_EDIT_END) ClampEdit(id, kMinRepeat, kMaxRepeat);
            break;
        case kResetButton:
            if (code == NOTIFY_CLICK) RestoreButton();
            break;
        case kResetAll:
            if (code == NOTIFY_CLICK) RestoreAll();
            break;
        case kResponseTime:
            // Leaving the field saves only a change; a click always sends.
            if (code == NOTIFY_EDIT_END || code == NOTIFY_CLICK) ResponseTimeEdited(code == NOTIFY_CLICK);
            break;
        default:
            break;
    }
    return true;
}

}  // namespace vantrel
