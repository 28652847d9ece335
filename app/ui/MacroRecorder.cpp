/*
 * Turns window input into macro event rows. Start fixes the macro, the delay mode, the event
 * limit, the rows already there and the first stamp. Each Record call then appends an optional
 * delay row and the input's row, and keeps unreleased presses in held_. Finish appends the ups
 * still owed and clears the macro id, which ends the recording. rows_ counts every appended row,
 * delays and ups included, so the limit check covers them all.
 */
#include "ui/MacroRecorder.h"

#include <algorithm>

#include "protocol/MacroArea.h"

namespace vantrel {

using namespace protocol;

bool MacroRecorder::Start(int macroId, DelayMode mode, int fixedDelay, int limit, int rows, int firstStamp) {
    // A zero id would read as no recording, since Active tests macroId_ != 0; rows already at the
    // limit leave no room for even one event.
    if (macroId <= 0 || rows >= limit) return false;
    macroId_ = macroId;
    mode_ = mode;
    // At least 1, so fixed mode always adds a delay row.
    fixedDelay_ = std::clamp(fixedDelay, 1, 10000);
    limit_ = limit;
    rows_ = rows;
    stamp_ = firstStamp;
    hasLast_ = false;
    held_.clear();
    return true;
}

MacroRecorder::Outcome MacroRecorder::Record(const macro::Input& input, std::int64_t nowMs,
                                             std::vector<Orv::RecordItem>& out) {
    if (!Active() || input.type == 0) return Outcome::Ignored;
    const bool press = input.type == kMacroKeyDown || input.type == kMacroButtonDown;
    const bool release = input.type == kMacroKeyUp || input.type == kMacroButtonUp;
    if (release && !held_.contains({input.type, input.value})) return Outcome::Ignored;
    // A second down of a key still held (another keyboard's, or a lost up) adds nothing to play.
    if (press && held_.contains({input.type + 1, input.value})) return Outcome::Ignored;

    int delay = 0;
    if (mode_ == DelayMode::Real) {
        // The first input has no predecessor and gets no delay; a clock going backwards clamps to
        // 0, which adds no row.
        if (hasLast_) delay = int(std::clamp<std::int64_t>(nowMs - lastMs_, 0, macro::kMaxRecordedDelay));
    } else if (mode_ == DelayMode::Fixed) {
        delay = fixedDelay_;
    }
    // Room is kept for the ups of every press still held. With limit 10, rows 6 and one key held,
    // a new press with a delay needs 6+1+1+2 = 10 and fits; the next press, at rows 8 with two
    // held, needs 8+1+1+3 = 13 and is Full.
    const int heldAfter = int(held_.size()) + (press ? 1 : 0) - (release ? 1 : 0);
    if (rows_ + (delay > 0 ? 1 : 0) + 1 + heldAfter > limit_) return Outcome::Full;

    hasLast_ = true;
    lastMs_ = nowMs;
    if (delay > 0) Append(kMacroDelay, delay, {}, out);
    Append(input.type, input.value, input.name, out);
    // Stored under the press type plus one, the up type that a later release is looked up by.
    if (press) held_.insert({input.type + 1, input.value});
    if (release) held_.erase({input.type, input.value});
    return Outcome::Recorded;
}

void MacroRecorder::Finish(std::vector<Orv::RecordItem>& out) {
    for (const auto& [type, value] : held_) {
        // held_ holds only key ups and button ups, so anything not a key up is named as a button.
        const std::wstring name = type == kMacroKeyUp ? macro::KeyName(value) : macro::ButtonName(value);
        Append(type, value, name, out);
    }
    held_.clear();
    macroId_ = 0;
}

void MacroRecorder::Append(int type, int value, const std::wstring& name, std::vector<Orv::RecordItem>& out) {
    out.push_back({macro::EventText(type, value, name), type, value, stamp_++});
    ++rows_;
}

}  // namespace vantrel
