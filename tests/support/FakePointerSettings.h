#pragma once

#include <vector>

#include "platform/PointerSettings.h"

namespace vantrel {

// The desktop's pointer settings in memory. Every Apply is recorded (after the clamping all
// implementations share) and changes what Read returns; failWrites makes writes fail without changing
// anything, like a desktop that refuses them.
class FakePointerSettings final : public PointerSettings {
public:
    FakePointerSettings() = default;
    explicit FakePointerSettings(const PointerSettingValues& current) : current(current) {}

    PointerSettingValues Read() const override { return current; }

    PointerSettingValues current;
    std::vector<PointerSettingChanges> applied;
    bool failWrites = false;

protected:
    bool Write(const PointerSettingChanges& changes) override {
        applied.push_back(changes);
        if (failWrites) return false;
        if (changes.speed) current.speed = *changes.speed;
        if (changes.enhancedPrecision) current.enhancedPrecision = *changes.enhancedPrecision;
        if (changes.wheel) current.wheel = *changes.wheel;
        if (changes.doubleClickMs) current.doubleClickMs = *changes.doubleClickMs;
        return true;
    }
};

}  // namespace vantrel
