#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vantrel {

struct TrayIconOptions {
    // The item's title and tip. Cut at the first null character and to kMaxTooltipChars characters.
    std::wstring tooltip;
    // Text of the one menu item, written as for a native menu: "&" marks the access key, "&&" is "&".
    std::wstring menuItemText;
    // Stable name by which the desktop recognises the item across runs.
    std::string id = "vantrel";
    // The host loads <iconThemePath>/<iconName>.png (or iconName from its icon theme).
    std::string iconName;
    std::string iconThemePath;
    // Optional pixels for hosts that prefer them: iconWidth * iconHeight values, row by row, 0xAARRGGBB
    // with straight (not premultiplied) alpha. Ignored unless the sizes agree.
    std::vector<uint32_t> iconArgb;
    int iconWidth = 0;
    int iconHeight = 0;
};

// All callbacks run on the icon's own thread. The owner posts what it has to do to its own thread and
// returns. A callback must never wait for the owner's thread, nor for a lock the owner may hold while
// it removes or destroys the icon: those wait for a callback in progress to finish.
struct TrayIconCallbacks {
    // The user clicked or double-clicked the icon.
    std::function<void()> onActivate;
    // The user chose the menu item (its id is TrayIcon::kMenuItemId).
    std::function<void(int itemId)> onMenuItem;
    // The host asks the program to show its own menu at these screen coordinates (hosts that draw
    // the exported menu themselves never ask).
    std::function<void(int x, int y)> onContextMenu;
};

// The program's icon in the desktop's notification area: a StatusNotifierItem with a one-item menu on
// the session bus. Without a session bus or without a notification-area host the icon is simply not
// shown; nothing fails, and a host that starts later picks the icon up.
//
// The methods belong to the owning thread. Callbacks may call SetTooltip, SetMenuItemText and Remove,
// and may even destroy the icon.
class TrayIcon {
public:
    static constexpr int kMenuItemId = 100;
    static constexpr std::size_t kMaxTooltipChars = 127;

    // Never null. The bus is reached in the background; IsShown turns true once a host took the icon.
    static std::unique_ptr<TrayIcon> Create(TrayIconOptions options, TrayIconCallbacks callbacks);
    // Removes the icon; no callback runs once the destructor has returned.
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // True while a notification-area host has accepted the icon. Safe from any thread.
    bool IsShown() const;

    void SetTooltip(std::wstring text);
    void SetMenuItemText(std::wstring text);

    // Takes the icon off the bus for good; later calls are ignored. Returns once the host has been
    // told, unless the bus does not answer for a few seconds, in which case the icon finishes leaving
    // in the background.
    void Remove();

private:
    struct State;
    TrayIcon(std::shared_ptr<State> state, std::thread thread);

    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace vantrel
