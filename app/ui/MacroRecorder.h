#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "orv/RecordList.h"
#include "ui/MacroEvents.h"

namespace vantrel {

// Turns the window's key and mouse input into a macro's events while a recording runs: the delays
// between them as the user chose, one stamp per event, and never more events than the macro may hold.
// A recording belongs to the macro it started on, whatever the page shows meanwhile.
//
// Presses are kept whole: an up whose down was not recorded is left out, room for the ups of the
// presses still held is always kept, and Finish gives those ups, so a played macro never leaves a key
// or button down.
class MacroRecorder {
public:
    enum class DelayMode { None = 0, Real = 1, Fixed = 2 };
    enum class Outcome { Recorded, Ignored, Full };

    // False (and nothing starts) when the macro already holds `limit` events.
    bool Start(int macroId, DelayMode mode, int fixedDelay, int limit, int rows, int firstStamp);
    bool Active() const { return macroId_ != 0; }
    int MacroId() const { return macroId_; }
    int NextStamp() const { return stamp_; }

    // Appends the events one input gives to `out` (at `nowMs`, a steady clock in milliseconds). Full
    // when the macro has no room left for it: nothing is appended and the recording should end.
    Outcome Record(const macro::Input& input, std::int64_t nowMs, std::vector<Orv::RecordItem>& out);
    // Ends the recording; appends the ups of the presses still held.
    void Finish(std::vector<Orv::RecordItem>& out);

private:
    void Append(int type, int value, const std::wstring& name, std::vector<Orv::RecordItem>& out);

    int macroId_ = 0;
    DelayMode mode_ = DelayMode::Real;
    int fixedDelay_ = 10;
    int limit_ = 0;
    int rows_ = 0;
    int stamp_ = 1;
    bool hasLast_ = false;
    std::int64_t lastMs_ = 0;
    // (up type, value) of every press recorded and not yet released.
    std::set<std::pair<int, int>> held_;
};

}  // namespace vantrel
