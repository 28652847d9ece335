#pragma once

namespace vantrel {

// Which key an edit of the button page takes while it waits for a key. Only the key messages of the
// program's own window come here, and only while one of the edits is being edited: the capture ends
// when the edit, or the window, loses the focus.
class KeyCapture {
public:
    enum class Target { None, KeyboardKey, FireKey };

    void Start(Target target) {
        target_ = target;
        held_ = 0;
    }
    // Ends the capture if `target` is the one capturing (or always, for Target::None).
    void Stop(Target target = Target::None) {
        if (target == Target::None || target == target_) {
            target_ = Target::None;
            held_ = 0;
        }
    }
    // Every key-down and key-up of the capture, so that the modifiers held with a key are known: Ctrl+
    // Shift+K typed into the keyboard-key edit is K with Ctrl and Shift.
    void Pressed(unsigned virtualKey) { held_ |= ModifierBit(virtualKey); }
    void Released(unsigned virtualKey) { held_ &= ~ModifierBit(virtualKey); }
    // The modifier bits (Ctrl 1, Shift 2, Alt 4, Win 8) of the modifier keys held now.
    int HeldModifiers() const { return held_; }
    static int ModifierBit(unsigned virtualKey);
    Target Active() const { return target_; }
    bool IsActive() const { return target_ != Target::None; }

    // The key a key-down message (its virtual-key code) gives the capturing edit; 0 when it gives none:
    // no capture, or a modifier key for the keyboard-key edit, whose modifiers are the toggles' to give.
    // The rapid-fire edit takes a modifier as its left key.
    int Take(unsigned virtualKey) const;

private:
    Target target_ = Target::None;
    int held_ = 0;
};

}  // namespace vantrel
