#pragma once

#include <string>
#include <vector>

#include "orv/Messages.h"
#include "orv/RecordList.h"

namespace vantrel::macro {

// What the macro page's event list shows and stores for one event, and how the window's own input
// becomes such events. Pure: no store, no controls.

// The range an event editor field takes: what the mouse's macro slot holds.
inline constexpr int kMinDelay = 1;
inline constexpr int kMaxDelay = 65535;
inline constexpr int kMinMove = 1;
inline constexpr int kMaxMove = 15;
// A recorded pause longer than this is kept at it: a macro that waits half a minute was meant to.
inline constexpr int kMaxRecordedDelay = 31000;
// The most events one macro's list takes, delays included.
inline constexpr int kEventLimit = 990;

// Mouse button values as the mouse's button bits.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;
inline constexpr int kBackButton = 8;
inline constexpr int kForwardButton = 16;

// The name an event shows for a key (virtual-key code), left and right modifiers told apart.
std::wstring KeyName(int virtualKey);
// "LB", "RB", "MB", "Forward", "Backward"; empty for other values.
std::wstring ButtonName(int value);

// The list text of an event of `type` with `value`; `name` is the key or button name for key and button
// events.
std::wstring EventText(int type, int value, const std::wstring& name = {});
// A two-axis move's value from its distances and directions, and back.
int MoveValue(int x, bool left, int y, bool up);
struct Move {
    int x = 0;
    bool left = false;
    int y = 0;
    bool up = false;
};
Move SplitMove(int value);

// A key or mouse event of the window, as a recorder takes it.
struct Input {
    int type = 0;  // an event type (2-7); 0 when the message is not one to record
    int value = 0;
    std::wstring name;
};
// Key messages give key down/up (auto-repeats give nothing; the generic Shift, Ctrl and Alt become the
// left or right key from the scan code), button messages button down/up (the side buttons too), the
// wheel a scroll step.
Input DecodeWindowInput(Orv::MessageId msg, Orv::WParam wParam, Orv::LParam lParam);

// Gives every event its own stamp, except the two halves of a press (a down directly followed by its
// up of the same key or button, sharing a stamp), which keep one between them. Stamps are numbered from
// `first`; returns the next free stamp. Lists read from files or older stores may carry any stamps (all
// 0 after some imports), and the page edits and deletes by stamp.
int RenumberStamps(std::vector<Orv::RecordItem>& events, int first);

}  // namespace vantrel::macro
