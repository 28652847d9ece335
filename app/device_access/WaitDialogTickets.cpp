#include "device_access/WaitDialogTickets.h"

namespace vantrel {

bool WaitDialogTickets::Show(WaitTicket ticket) {
    // Dialogs are shown in the order their tasks were queued, so the dialog of an earlier ticket that
    // was never shown never will be: its kept close can go.
    ended_.erase(ended_.begin(), ended_.lower_bound(ticket));
    if (ended_.erase(ticket) > 0) {
        shown_ = 0;
        return false;
    }
    shown_ = ticket;
    return true;
}

bool WaitDialogTickets::Close(WaitTicket ticket) {
    if (ticket == 0) return false;
    if (ticket == shown_) {
        shown_ = 0;
        return true;
    }
    // Not up yet, or replaced by a later dialog: only a later Show can still want it.
    if (ticket > shown_) ended_.insert(ticket);
    return false;
}

}  // namespace vantrel
