#pragma once

#include <span>
#include <string>
#include <string_view>

#include "store/StoreRecords.h"

namespace vantrel {

// The functions a mouse button can be given on the button page, and how a stored assignment reads on the
// button's label. Texts are language text numbers; `data` is the assignment row's macro_value (or, for the
// type list, its macro_type).
struct FunctionItem {
    int text = 0;
    int data = 0;
};

// The function types in the order the type selector lists them.
std::span<const FunctionItem> FunctionTypes();
// The functions offered for a type; empty for the types that have an editor of their own (keyboard key,
// rapid fire), the macros (listed from the store) and those applied as they are chosen.
std::span<const FunctionItem> FunctionsOfType(int type);

// Modifier bits of a keyboard-key assignment (macro_value2), as the mouse takes them.
enum ModifierBit : int { kModCtrl = 1, kModShift = 2, kModAlt = 4, kModWin = 8 };

// How a stored macro is named in the lists: the names the program gives new macros ("Custom…" and its
// Chinese original) read with the current language's word for macro in front of their number.
std::wstring MacroDisplayName(std::wstring_view name);

// A keyboard key with modifiers as its label reads: "Shift+ Ctrl + A". The modifiers come in the order
// Shift, Ctrl, Win, Alt, each after the first joined by "+ " without a space before it, as the labels have
// always read; the key's name follows after " + ". Either part alone stands by itself.
std::wstring KeyboardKeyText(int modifiers, std::wstring_view keyName);

// The label of a button with this stored row, in the current language. Rows whose function has a fixed
// caption get it; the rest keep the text stored with them.
std::wstring DescribeAssignment(const KeyAssignmentRecord& row);

}  // namespace vantrel
