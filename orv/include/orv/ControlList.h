#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "orv/ControlFactory.h"
#include "orv/Export.h"

namespace Orv {

class MControl;
class MObject;

// An owning list of controls in z-order, under its own lock. Walks work on snapshots, so a handler called
// during a walk may add or remove controls; taking a control out hands its owner to the caller, who
// decides when it dies.
class ORV_API ControlList {
public:
    struct Entry {
        std::unique_ptr<MObject> owner;
        MControl* control = nullptr;
    };

    ControlList() = default;
    ControlList(const ControlList&) = delete;
    ControlList& operator=(const ControlList&) = delete;

    // False (and the control freed with `made`) when either half is missing.
    bool Add(MadeControl made);
    bool Contains(const MControl* control) const;
    // The owner of the control, taken out of the list; null when the control is not in it.
    std::unique_ptr<MObject> Take(const MControl* control);
    std::vector<Entry> TakeAll();
    std::vector<MControl*> Snapshot() const;
    std::size_t Size() const;

private:
    mutable std::recursive_mutex lock_;
    std::vector<Entry> entries_;
};

}  // namespace Orv
