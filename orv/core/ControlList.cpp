/*
 * A mutex-guarded list pairing each control pointer with the object that owns it. Add rejects
 * incomplete pairs, Take hands ownership of the first matching entry back to the caller, and
 * TakeAll empties the list. Snapshot copies the pointers so callers can walk them without holding
 * the lock.
 */
#include "orv/ControlList.h"

#include <algorithm>

#include "orv/MObject.h"

namespace Orv {

bool ControlList::Add(MadeControl made) {
    if (!made.owner || !made.control) return false;
    std::lock_guard held(lock_);
    // Duplicates are not checked, so the same control can appear twice.
    entries_.push_back({std::move(made.owner), made.control});
    return true;
}

bool ControlList::Contains(const MControl* control) const {
    std::lock_guard held(lock_);
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.control == control; });
}

std::unique_ptr<MObject> ControlList::Take(const MControl* control) {
    std::lock_guard held(lock_);
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.control == control; });
    if (it == entries_.end()) return nullptr;
    std::unique_ptr<MObject> owner = std::move(it->owner);
    entries_.erase(it);
    return owner;
}

std::vector<ControlList::Entry> ControlList::TakeAll() {
    std::lock_guard held(lock_);
    std::vector<Entry> taken;
    // Swapping leaves the list empty, and ownership of every entry passes to the caller.
    taken.swap(entries_);
    return taken;
}

std::vector<MControl*> ControlList::Snapshot() const {
    std::lock_guard held(lock_);
    std::vector<MControl*> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) out.push_back(e.control);
    return out;
}

std::size_t ControlList::Size() const {
    std::lock_guard held(lock_);
    return entries_.size();
}

}  // namespace Orv
