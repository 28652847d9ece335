#pragma once

#include <array>
#include <mutex>

namespace vantrel {

// Makes chosen I/O calls of a HID backend fail, so tests reach the failure paths without a device that
// misbehaves on cue. Calls are counted from the moment a plan is set; both backends consult it before
// every open, write and read. Any thread may set a plan while another does I/O.
class IoFaults {
public:
    enum class Call { Open, Write, Read };

    // The nth call of that kind from now (1 = the next one) fails; with `persistent` so does every later
    // one, like a device that is gone for good.
    void FailNth(Call call, int nth, bool persistent = false);
    // Lets every call through again and restarts the counts.
    void Clear();

    // Counts one call; true when it is to fail.
    bool ShouldFail(Call call);
    // Calls of that kind since the last plan for it (or Clear).
    int Calls(Call call) const;

private:
    struct Plan {
        int countdown = 0;
        bool persistent = false;
        bool failing = false;
        int calls = 0;
    };
    static constexpr std::size_t Slot(Call call) { return static_cast<std::size_t>(call); }

    mutable std::mutex mutex_;
    std::array<Plan, 3> plans_{};
};

}  // namespace vantrel
