#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/StoreRecords.h"

namespace vantrel {

// A set of changes to one profile that is applied as a whole or not at all, as a settings file read
// from disk is: a file that fails half-way must not leave the profile half-replaced.
struct ProfileChanges {
    // Configuration values (key, text); a key the profile lacks gets a row.
    std::vector<std::pair<std::wstring, std::wstring>> values{};
    // When present, replaces every button assignment of the profile (profile and layer of the records
    // are ignored). Records whose macro value and macro value 2 are both 0 are defaults: no row.
    std::optional<std::vector<KeyAssignmentRecord>> keys{};
    // Made the active mode when the profile has a row for it; otherwise the active mode stays.
    std::optional<int> activeLightMode{};
    // Brightness, speed, direction, colorful, colour index and colour value of the profile's row with
    // the record's mode; records for modes the profile has no row for are skipped.
    std::vector<LightRecord> lights{};
};

}  // namespace vantrel
