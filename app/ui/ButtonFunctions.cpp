/*
 * Holds the fixed tables behind the button page's function selectors, and turns a stored
 * assignment row into its label text. Each selector table pairs a language text number with the
 * value stored in the row, in the order the list shows them. The caption tables go the other way:
 * they are indexed by stored value minus one, so a value's caption is found without a search.
 * DescribeAssignment picks a caption by macro_type and falls back to the row's stored text
 * whenever no fixed caption exists.
 */
#include "ui/ButtonFunctions.h"

#include <array>

#include "protocol/ButtonMap.h"
#include "shell/LangText.h"

namespace vantrel {

namespace {

using namespace protocol;

constexpr std::array<FunctionItem, 9> kTypes{{
    {130, kButtonMouse},
    {131, kButtonOther5},
    {139, kButtonOther6},
    {132, kButtonMedia},
    {133, kButtonKeyboard},
    {134, kButtonMacro},
    {135, kButtonTwoParameters},
    {137, kButtonShortcut},
    {138, kButtonOther10},
}};

// The data column is the stored macro_value, not the list position: the fourth entry stores 5 and
// the sixth stores 4. Values 11 to 14 are offered here but have no entry in kMouseCaptions, so
// their labels come from the stored text.
constexpr std::array<FunctionItem, 14> kMouse{{
    {150, 1},
    {151, 2},
    {152, 3},
    {153, 5},
    {154, 6},
    {155, 4},
    {156, 9},
    {157, 10},
    {158, 7},
    {159, 8},
    {160, 11},
    {161, 12},
    {162, 13},
    {163, 14},
}};
constexpr std::array<FunctionItem, 4> kDpi{{{195, 5}, {192, 6}, {193, 7}, {230, 8}}};
constexpr std::array<FunctionItem, 3> kOther{{{231, 1}, {232, 3}, {233, 4}}};
constexpr std::array<FunctionItem, 8> kMedia{{
    {165, 6},
    {166, 7},
    {167, 8},
    {168, 1},
    {169, 2},
    {170, 4},
    {171, 5},
    {172, 3},
}};
constexpr std::array<FunctionItem, 11> kShortcuts{{
    {175, 1},
    {176, 2},
    {177, 3},
    {178, 4},
    {179, 5},
    {180, 6},
    {181, 7},
    {182, 8},
    {35, 9},
    {39, 11},
    {36, 10},
}};

// The captions a stored value is labelled with. Only the values that have always had a fixed caption are
// here; the lock and triple-click functions keep the text stored with them.
constexpr std::array<int, 10> kMouseCaptions{150, 151, 152, 155, 153, 154, 158, 159, 156, 157};
constexpr std::array<int, 8> kMediaCaptions{168, 169, 172, 170, 171, 165, 166, 167};
constexpr std::array<int, 11> kShortcutCaptions{175, 176, 177, 178, 179, 180, 181, 182, 35, 36, 39};

// Looks a value up by position: value 4 in kMouseCaptions gives its fourth entry, 155. Zero,
// negative values and values past the table's end, such as 11 for the ten mouse captions, give 0,
// which TextOr turns into the stored text.
template <std::size_t N>
int CaptionOf(const std::array<int, N>& captions, int value) {
    return value >= 1 && value <= int(N) ? captions[std::size_t(value - 1)] : 0;
}

std::wstring TextOr(int text, const std::wstring& fallback) {
    return text ? std::wstring(GetLangText(text)) : fallback;
}

}  // namespace

std::span<const FunctionItem> FunctionTypes() {
    return kTypes;
}

// Keyboard, macro, rapid-fire and the kButtonOther10 type all fall to the empty default, as does
// any unknown type.
std::span<const FunctionItem> FunctionsOfType(int type) {
    switch (type) {
        case kButtonMouse:
            return kMouse;
        case kButtonOther5:
            return kDpi;
        case kButtonOther6:
            return kOther;
        case kButtonMedia:
            return kMedia;
        case kButtonShortcut:
            return kShortcuts;
        default:
            return {};
    }
}

// Only a leading prefix is replaced and the rest is kept as it is: "Custom3" becomes text 351
// followed by "3". Any other name comes back unchanged.
std::wstring MacroDisplayName(std::wstring_view name) {
    for (std::wstring_view prefix :
         {std::wstring_view(L"\u81EA\u5B9A\u4E49"), std::wstring_view(L"Custom")}) {
        if (name.starts_with(prefix))
            return std::wstring(GetLangText(351)) + std::wstring(name.substr(prefix.size()));
    }
    return std::wstring(name);
}

// Bits other than the four modifier bits are ignored. With no modifiers and an empty key name, the
// result is empty.
std::wstring KeyboardKeyText(int modifiers, std::wstring_view keyName) {
    std::wstring text;
    const auto add = [&](int bit, const wchar_t* name) {
        if (!(modifiers & bit)) return;
        text += text.empty() ? name : std::wstring(L"+ ") + name;
    };
    add(kModShift, L"Shift");
    add(kModCtrl, L"Ctrl");
    add(kModWin, L"Win");
    add(kModAlt, L"Alt");
    if (text.empty()) return std::wstring(keyName);
    if (keyName.empty()) return text;
    return text + L" + " + std::wstring(keyName);
}

std::wstring DescribeAssignment(const KeyAssignmentRecord& row) {
    const std::wstring& stored = row.macroText;
    // Keyboard keys, DPI and other functions take the default and show their saved text. Rapid
    // fire and kButtonOther10 always show one fixed text, whatever their values.
    switch (row.macroType) {
        case kButtonMouse:
            return TextOr(CaptionOf(kMouseCaptions, row.macroValue), stored);
        case kButtonMedia:
            return TextOr(CaptionOf(kMediaCaptions, row.macroValue), stored);
        case kButtonMacro:
            return MacroDisplayName(stored);
        case kButtonTwoParameters:
            return GetLangText(135);
        case kButtonShortcut:
            return TextOr(CaptionOf(kShortcutCaptions, row.macroValue), stored);
        case kButtonOther10:
            return GetLangText(190);
        default:
            return stored;
    }
}

}  // namespace vantrel
