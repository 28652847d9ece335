#pragma once

#include <set>

#include "device_access/DeviceTask.h"

namespace vantrel {

// The window's side of a wait dialog tied to its task. The page queues the task (getting its ticket)
// and then shows the dialog; the worker's close arrives later as a posted closure, which may come
// before the dialog is up when the task is quick. Used on the user-interface thread only.
class WaitDialogTickets {
public:
    // The dialog for `ticket` is about to be shown. False when its task has ended already: the dialog
    // must not be shown (or must close at once).
    bool Show(WaitTicket ticket);
    // The close for `ticket` arrived. True when the dialog shown now is that one and must close; a close
    // for a task whose dialog is not up yet is kept for Show, one for a dialog replaced since is dropped.
    bool Close(WaitTicket ticket);
    // The ticket of the dialog shown now, 0 when none.
    WaitTicket Shown() const { return shown_; }

private:
    WaitTicket shown_ = 0;
    // Tasks that ended before their dialog was shown.
    std::set<WaitTicket> ended_;
};

}  // namespace vantrel
