/*
 * Keeps at least one mouse button on the left click. A button's function is its last stored row,
 * or its row in the layout's defaults when it has none. CountLeftClicks tallies over every button
 * seen in the rows or defaults; KeepsLeftClick builds the rows as they would stand after a change
 * and counts again.
 */
#include "ui/LeftClickGuard.h"

#include <algorithm>
#include <set>
#include <vector>

#include "protocol/ButtonMap.h"

namespace vantrel {

namespace {

using protocol::kButtonMouse;

// A mouse-type row clicks left only with this value.
constexpr int kLeftClick = 1;

bool ClicksLeft(int type, int value) {
    return type == kButtonMouse && value == kLeftClick;
}

// Key codes outside the mouse's slots are left out of every count.
bool OnMouse(int keyCode) {
    return keyCode >= 0 && keyCode < protocol::kButtonSlots;
}

// What a stored row means for its button: a row whose values are both 0 is not kept by the store, so the
// button does its factory function.
bool IsFactoryRow(const KeyAssignmentRecord& row) {
    return row.macroValue == 0 && row.macroValue2 == 0;
}

// Without a layout or its defaults, button 0 alone clicks left by factory.
bool FactoryClicksLeft(const ButtonLayout* buttons, int keyCode) {
    if (!buttons || buttons->defaults.empty()) return keyCode == 0;
    return std::any_of(buttons->defaults.begin(), buttons->defaults.end(), [&](const KeyAssignmentRecord& d) {
        return d.keyCode == keyCode && ClicksLeft(d.macroType, d.macroValue);
    });
}

// The rows for one button replace each other; the last one counts, as on the mouse.
bool ButtonClicksLeft(std::span<const KeyAssignmentRecord> rows, const ButtonLayout* buttons, int keyCode) {
    // Scans from the end, so the later of two rows for one button wins.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        if (row->keyCode == keyCode) return ClicksLeft(row->macroType, row->macroValue);
    return FactoryClicksLeft(buttons, keyCode);
}

}  // namespace

int CountLeftClicks(std::span<const KeyAssignmentRecord> rows, const ButtonLayout* buttons) {
    std::set<int> keys;
    for (const KeyAssignmentRecord& row : rows)
        if (OnMouse(row.keyCode)) keys.insert(row.keyCode);
    if (buttons)
        for (const KeyAssignmentRecord& d : buttons->defaults)
            if (OnMouse(d.keyCode)) keys.insert(d.keyCode);
    // Button 0 is always counted, even with no row or default naming it.
    keys.insert(0);
    return int(std::count_if(keys.begin(), keys.end(),
                             [&](int key) { return ButtonClicksLeft(rows, buttons, key); }));
}

bool KeepsLeftClick(std::span<const KeyAssignmentRecord> rows, const ButtonLayout* buttons,
                    const KeyAssignmentRecord& change) {
    // A code off the mouse, or a button that does not click left now, cannot take away the last
    // left click.
    if (!OnMouse(change.keyCode) || !ButtonClicksLeft(rows, buttons, change.keyCode)) return true;
    const bool stillLeft = IsFactoryRow(change) ? FactoryClicksLeft(buttons, change.keyCode)
                                                : ClicksLeft(change.macroType, change.macroValue);
    if (stillLeft) return true;
    // If button 0 alone clicks left, by factory, and the change gives it another function, `after`
    // holds just that change, the count is 0 and the change is refused. A factory row is dropped,
    // not added.
    std::vector<KeyAssignmentRecord> after;
    for (const KeyAssignmentRecord& row : rows)
        if (row.keyCode != change.keyCode) after.push_back(row);
    if (!IsFactoryRow(change)) after.push_back(change);
    return CountLeftClicks(after, buttons) > 0;
}

}  // namespace vantrel
