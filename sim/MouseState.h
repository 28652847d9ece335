#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantrel::sim {

inline constexpr int kDpiStages = 7;
// The button report has room for fifteen slots although it declares five; the mouse keeps them all.
inline constexpr int kButtonSlots = 15;
inline constexpr std::size_t kMacroAreaSize = 4000;
inline constexpr int kMacroIndexEntries = 32;
inline constexpr std::size_t kMacroIndexSize = 4 * kMacroIndexEntries;

// The DPI table command, as received.
struct DpiTable {
    std::uint8_t stageByte = 6;  // the host always sends 6 here
    std::uint8_t activeStage = 0;
    std::array<std::uint16_t, kDpiStages> values{};
    bool operator==(const DpiTable&) const = default;
};

// The performance command, every data byte as received.
struct PerformanceSettings {
    std::array<std::uint8_t, 3> reportRate{};
    std::uint8_t fixed3 = 0x0F;
    std::uint8_t reserved4 = 0;
    std::uint8_t responseTime = 0;
    std::uint8_t sleepLight = 0;
    std::uint8_t esportsMode = 0;
    std::uint8_t reserved8 = 0;
    std::uint8_t liftoff = 0;
    std::uint8_t reserved10 = 0;
    bool operator==(const PerformanceSettings&) const = default;
};

// The light-mode command: the mode and the ten bytes after it, which the host sends as 0.
struct LightSettings {
    std::uint8_t mode = 0;
    std::array<std::uint8_t, 10> rest{};
    bool operator==(const LightSettings&) const = default;
};

using ButtonSlot = std::array<std::uint8_t, 4>;

// One index entry of the macro area.
struct MacroIndexEntry {
    std::uint16_t firstEvent = 0;  // offset from the start of the area
    std::uint16_t eventCount = 0;
    bool operator==(const MacroIndexEntry&) const = default;
};

// One 4-byte event slot of the macro area.
struct MacroEventSlot {
    std::uint16_t delay = 0;  // bytes 0-1; for a two-axis move bits 15 and 14 carry the signs
    std::uint8_t bits = 0;    // byte 2 without the last-slot mark
    std::uint8_t code = 0;    // byte 3
    bool last = false;        // bit 7 of byte 2
    bool operator==(const MacroEventSlot&) const = default;
};

// The macro area as the chunks of the last upload built it.
struct MacroArea {
    std::array<std::uint8_t, kMacroAreaSize> bytes{};
    // End of the furthest chunk data received since the upload began.
    std::size_t received = 0;
    int chunks = 0;
    // Every chunk began where the one before ended.
    bool contiguous = true;
    // A chunk shorter than 27 bytes ended the upload.
    bool complete = false;

    MacroIndexEntry Entry(int macro) const;
    // The slots of one macro, from its first event up to the slot marked last (or the end of the area).
    std::vector<MacroEventSlot> Events(int macro) const;
    MacroEventSlot SlotAt(std::size_t offset) const;
    bool operator==(const MacroArea&) const = default;
};

// Everything the stand-in mouse holds: what the host last sent, and what the mouse itself uses now,
// which its own buttons change.
struct MouseState {
    DpiTable dpi;
    PerformanceSettings performance;
    LightSettings light;
    std::array<ButtonSlot, kButtonSlots> buttons{};
    MacroArea macros;

    std::uint8_t activeDpiStage = 0;
    std::uint8_t activeReportRate = 0;
    std::uint8_t batteryLevel = 0;  // percent
    bool charging = false;
    int resets = 0;

    // As the mouse leaves the factory, and after a reset.
    static MouseState FactoryDefaults();
    bool operator==(const MouseState&) const = default;
};

}  // namespace vantrel::sim
