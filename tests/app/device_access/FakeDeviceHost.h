#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device_access/DeviceHost.h"

namespace vantrel::test {

// A main window that records what the catalogue asks it to show. Calls may come from any thread; the
// changes posted to "its thread" wait in a list until the test, playing that thread, takes them.
class FakeDeviceHost final : public DeviceHost {
public:
    struct Snapshot {
        std::vector<ModelChoice> choices;
        int choice = -2;
        bool choiceVisible = false;
        std::vector<DeviceListRow> rows;
        int selectedRow = -2;
        int deviceType = -1;
        std::wstring modelKey;
        std::vector<DeviceDescription> descriptions;
        std::optional<ConnectionView> connection;
        int lastChangedKind = -2;
        std::vector<int> tasks;
    };

    void ShowModelChoice(const std::vector<ModelChoice>& items, int current, bool visible) override {
        std::lock_guard lock(mutex_);
        state_.choices = items;
        state_.choice = current;
        state_.choiceVisible = visible;
    }
    void ShowDeviceList(const std::vector<DeviceListRow>& rows, int selected) override {
        std::lock_guard lock(mutex_);
        state_.rows = rows;
        state_.selectedRow = selected;
    }
    void SetModel(int deviceType, const std::wstring& modelKey) override {
        std::lock_guard lock(mutex_);
        state_.deviceType = deviceType;
        state_.modelKey = modelKey;
    }
    void ShowDescription(const DeviceDescription& description) override {
        std::lock_guard lock(mutex_);
        state_.descriptions.push_back(description);
    }
    void ShowConnection(const ConnectionView& view) override {
        std::lock_guard lock(mutex_);
        state_.connection = view;
    }
    void SetLastChangedKind(int kind) override {
        std::lock_guard lock(mutex_);
        state_.lastChangedKind = kind;
    }
    void QueueTask(int code) override {
        std::lock_guard lock(mutex_);
        state_.tasks.push_back(code);
    }
    void PostDeviceChange(const DeviceInterfaceChange& change) override {
        std::lock_guard lock(mutex_);
        posted_.push_back(change);
    }

    Snapshot State() const {
        std::lock_guard lock(mutex_);
        return state_;
    }
    // The posted changes, taken as the window's thread would take them.
    std::vector<DeviceInterfaceChange> TakePosted() {
        std::lock_guard lock(mutex_);
        return std::exchange(posted_, {});
    }
    std::vector<int> TakeTasks() {
        std::lock_guard lock(mutex_);
        return std::exchange(state_.tasks, {});
    }

private:
    mutable std::mutex mutex_;
    Snapshot state_;
    std::vector<DeviceInterfaceChange> posted_;
};

}  // namespace vantrel::test
