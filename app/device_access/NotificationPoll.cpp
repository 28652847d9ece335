#include "device_access/NotificationPoll.h"

#include <span>
#include <string>

#include "orv/Trace.h"
#include "protocol/NotificationParser.h"
#include "protocol/SettingsReports.h"
#include "text/Utf8.h"

namespace vantrel {

namespace {

// What ReadNotification reads at most.
constexpr std::size_t kReadLength = 33;

}  // namespace

NotificationPoll::NotificationPoll(HidDeviceManager& transport, ConfigStore& store,
                                   DeviceCatalogue& catalogue, WorkerHost& host, DeviceWrites& writes)
    : transport_(transport), store_(store), catalogue_(catalogue), host_(host), writes_(writes) {}

void NotificationPoll::Forget() {
    lastStage_.reset();
    lastRate_.reset();
}

void NotificationPoll::Poll(const std::stop_token& stop) {
    const auto now = std::chrono::steady_clock::now();
    if (lastPoll_ && now - *lastPoll_ < kInterval) return;
    lastPoll_ = now;
    Handle(stop);
}

std::chrono::steady_clock::time_point NotificationPoll::NextDue() const {
    return lastPoll_ ? *lastPoll_ + kInterval : std::chrono::steady_clock::now();
}

int NotificationPoll::StageCount(int profile) {
    // The DPI page has as many stages as the profile stores; one it cannot read leaves every stage the
    // mouse is told of.
    std::wstring text;
    store_.GetConfigValue(profile, L"dpi_count", text);
    const long long count = text::ParseDecimal(text);
    return count >= 1 && count <= protocol::kDpiStagesOffered ? static_cast<int>(count)
                                                              : protocol::kDpiStagesOffered;
}

void NotificationPoll::Handle(const std::stop_token& stop) {
    HidReport buffer{};
    if (transport_.ReadNotification(buffer) != 1) return;
    if (buffer[0] != 0)
        Orv::M_Trace(L"mouse notify data: %02X %02X %02X %02X %02X %02X", buffer[0], buffer[1], buffer[2],
                     buffer[3], buffer[4], buffer[5]);
    // The transport zeroes what a short read leaves, so a report cut before its rate byte has rate code
    // 0 and is refused with the rest.
    const int profile = store_.GetActiveProfile();
    const std::optional<protocol::Notification> notification = protocol::ParseNotification(
        std::span<const std::uint8_t>(buffer.data(), kReadLength), StageCount(profile));
    if (!notification) return;

    if (lastStage_ != notification->dpiStage) {
        lastStage_ = notification->dpiStage;
        store_.SetConfigValue(profile, L"dpi_index", std::to_wstring(notification->dpiStage));
        host_.ShowDpiStage(profile, notification->dpiStage);
    }
    if (lastRate_ != notification->reportRate) {
        lastRate_ = notification->reportRate;
        const std::wstring rate = std::to_wstring(notification->reportRate);
        store_.SetConfigValue(profile, L"report_rate", rate);
        store_.SetConfigValue(profile, L"report_rate_wireless", rate);
        host_.ShowReportRate(profile, notification->reportRate);
    }

    if (notification->event == protocol::NotificationEvent::ReceiverLink) {
        Orv::M_Trace(L"receiver link state: %d", notification->linkUp ? 1 : 0);
        if (!notification->linkUp) {
            // The receiver says its mouse is gone: show the receiver without it, as a rebuild finds it,
            // instead of a connection that takes no commands.
            if (catalogue_.DeviceConnected() && transport_.GetConnectionKind() == kConnectionReceiver) {
                catalogue_.UpdateDeviceList();
                Forget();
            }
            return;
        }
    }

    if (!catalogue_.DeviceConnected()) {
        // Shown with the model and the connection that commands now go to.
        catalogue_.UpdateConnection();
        if (catalogue_.DeviceConnected()) {
            // A receiver's mouse heard for the first time (or again): its pages show the profile it
            // works with, as they do when a mouse is plugged in.
            for (const DevicePage page : {DevicePage::Profiles, DevicePage::DpiPerformance,
                                          DevicePage::Buttons, DevicePage::Macros, DevicePage::Lighting}) {
                if (page != DevicePage::Lighting || catalogue_.HasLighting()) host_.RefreshPage(page);
            }
            if (auto owed = writes_.SendOwed(kTaskArrived, stop)) host_.DeviceWriteFinished(*owed);
        }
    }
    if (notification->event == protocol::NotificationEvent::Battery)
        host_.ShowBattery(catalogue_.SelectedDeviceType(), notification->batteryLevel,
                          notification->charging);
}

}  // namespace vantrel
