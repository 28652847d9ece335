#pragma once

#include <string_view>

namespace vantrel::protocol {

// The key codes shared by the button map, the macro area and the button page. Virtual-key codes are the
// system's classic numbering, as the database and exchange files store them; usages are those of the
// USB HID keyboard page, which is what the mouse sends to the host.

// 0 for a key the mouse cannot send. Besides the standard keys: 0xFE is the Fn key (0xAF), the pseudo
// codes 666, 301 and 302 stand for the non-US # key (0x32) and the usages 0xEC and 0xEB, and 0x88 to
// 0x8B pass through unchanged.
int VirtualKeyToUsage(int virtualKey);

// The key the button page shows for a stored usage; 0 for usages it has no key for. Not a full inverse:
// the non-US keys, F13 to F24 and the pseudo codes have no way back, and a few of the program's own usages
// come back as other codes than they went in with.
int UsageToVirtualKey(int usage);

// A modifier usage E0 to E7 becomes its bit of the modifier byte (1 << (usage - E0)); any other value
// is returned as it is.
int UsageToModifierBit(int usage);
bool IsModifierUsage(int usage);

// The name the pages show for a usage, empty for one without a name. Left and right modifiers share
// their name.
std::wstring_view UsageToKeyName(int usage);

}  // namespace vantrel::protocol
