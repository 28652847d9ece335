#include "ui/KeyCapture.h"

namespace vantrel {

namespace {

// Shift, Ctrl and Alt as one key (16 to 18) or as the left and right keys (160 to 165); the Windows keys
// are keys of their own the mouse can send.
bool IsModifierKey(unsigned virtualKey) {
    return (virtualKey >= 0x10 && virtualKey <= 0x12) || (virtualKey >= 0xA0 && virtualKey <= 0xA5);
}

}  // namespace

int KeyCapture::ModifierBit(unsigned virtualKey) {
    switch (virtualKey) {
        case 0x11:
        case 0xA2:
        case 0xA3:
            return 1;
        case 0x10:
        case 0xA0:
        case 0xA1:
            return 2;
        case 0x12:
        case 0xA4:
        case 0xA5:
            return 4;
        case 0x5B:
        case 0x5C:
            return 8;
        default:
            return 0;
    }
}

int KeyCapture::Take(unsigned virtualKey) const {
    if (target_ == Target::None || virtualKey == 0 || virtualKey > 0xFF) return 0;
    if (!IsModifierKey(virtualKey)) return int(virtualKey);
    if (target_ == Target::KeyboardKey) return 0;
    // The window tells Shift, Ctrl and Alt without their side; the mouse sends the left ones.
    switch (virtualKey) {
        case 0x10:
            return 0xA0;
        case 0x11:
            return 0xA2;
        case 0x12:
            return 0xA4;
        default:
            return int(virtualKey);
    }
}

}  // namespace vantrel
