#pragma once

#include <string>

#include "device_access/DeviceDescription.h"
#include "device_access/DeviceTask.h"
#include "device_access/WorkerHost.h"
#include "orv/Window.h"

namespace vantrel {

class ConfigStore;
class PointerSettings;

// What a device page needs of the main window: the store and the profile it edits, how the mouse is
// connected, and the window's ways to the device worker and to the user. The pages never reach the
// transport: every change that goes to the mouse is a task for the worker.
//
// Threads: the user-interface thread only.
class PageContext {
public:
    virtual ~PageContext() = default;

    // Null when nothing can be stored (a window without a device side).
    virtual ConfigStore* Store() = 0;
    // The active profile the pages show and edit.
    virtual int Profile() const = 0;
    // The chosen model's device type, 0 before one is known.
    virtual int DeviceType() const = 0;
    // Commands go through the receiver.
    virtual bool WirelessMode() const = 0;
    // The model's description; null before one is known.
    virtual const DeviceDescription* Description() const = 0;
    // The desktop's pointer settings, null where there are none (read only on this thread; the worker
    // applies changes).
    virtual PointerSettings* Pointer() = 0;

    virtual void QueueTask(const DeviceTask& task) = 0;
    void QueueTask(int code) {
        DeviceTask task;
        task.code = code;
        QueueTask(task);
    }
    // Queues the task and shows the wait dialog until it ends.
    virtual void QueueWaitedTask(int code) = 0;
    // Has another page read the store again (a change here shows there too).
    virtual void ReloadPage(DevicePage page) = 0;
    // The profile's active light mode changed: the performance page's selector shows it.
    virtual void LightModeChanged() = 0;

    // The program's message box over the window with language texts; 1 only for the first button (a box
    // closed by Esc or the window manager answers 0).
    virtual int Ask(int text, int caption, int type) = 0;
    virtual Orv::WindowHandle Window() = 0;
    // While a macro is recorded the user may not leave the page: the tabs, the profile and model
    // selectors and the device bar's buttons wait until it ends.
    virtual void SetNavigationEnabled(bool enabled) = 0;

    // The macro files, with the desktop's file chooser: a file's macro added as a new macro, or the
    // macro saved to a file the user names (proposed from the macro's name). Both return at once; the
    // outcome shows on the macro page, or in a message box when it failed.
    virtual void ImportMacroFile() = 0;
    virtual void ExportMacroFile(int macroId, const std::wstring& name) = 0;
};

}  // namespace vantrel
