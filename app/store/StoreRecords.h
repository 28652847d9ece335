#pragma once

#include <string>

namespace vantrel {

// In-memory copies of the store's rows, fields in column order. The codes they carry (assignments,
// lighting values, macro events) belong to the device protocol; the store keeps them unchanged.

// One row of t_profile_data.
struct ProfileRecord {
    int profile = 0;  // row id, assigned by the database
    std::wstring name{};
    std::wstring app{};  // always empty in this program
    int type = 0;        // always 0 in this program
    int status = 0;      // 1 for the active profile
    bool operator==(const ProfileRecord&) const = default;
};

// One row of t_key_macro_data: what one mouse button does in one profile.
struct KeyAssignmentRecord {
    int keyId = 0;
    int profile = 0;
    int layer = 0;  // always 0 in this program
    int keyCode = 0;
    int layoutValue = 0;
    std::wstring layoutText{};
    int macroType = 0;
    int macroValue = 0;
    int macroValue2 = 0;
    int macroValue3 = 0;
    std::wstring macroText{};
    bool operator==(const KeyAssignmentRecord&) const = default;
};

// One row of t_light_data: the settings of one lighting mode of a profile.
struct LightRecord {
    int lightId = 0;
    int profile = 0;
    std::wstring name{};
    int mode = 0;
    int brightness = 0;
    int speed = 0;
    int direction = 0;
    int colorful = 0;
    int colorIndex = 0;
    int colorValue = 0;
    int configFunc = 0;
    int reserved = 0;
    int status = 0;  // 1 for the profile's active mode
    bool operator==(const LightRecord&) const = default;
};

// One row of t_macro_data. Macros are shared by all profiles of a model.
struct MacroRecord {
    int macroId = 0;
    std::wstring name{};
    int playType = 0;
    int playTimes = 0;
    int delayType = 0;
    int delayTime = 0;
    bool operator==(const MacroRecord&) const = default;
};

// One row of t_macrorecord: one recorded event of a macro.
struct MacroEventRecord {
    int recordId = 0;
    int macroId = 0;
    int type = 0;
    int index = 0;  // position in the macro; events are always read in this order
    int value = 0;
    int delayTime = 0;
    std::wstring text{};
    bool operator==(const MacroEventRecord&) const = default;
};

}  // namespace vantrel
