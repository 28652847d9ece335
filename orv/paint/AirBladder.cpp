// The bubble tip service: buttons ask for a bubble beside themselves; the manager keeps one bubble window
// for its dialog and says which control it shows for, so that control alone hides it again.
#include "orv/MAirBladder.h"
#include "orv/PaintManager.h"

namespace Orv {

void PaintManager::AirBladderDeleter::operator()(MAirBladder* bladder) const {
    delete bladder;
}

int PaintManager::SetAirBladderMsg(const wchar_t* text, CPoint point, int type, int mode) {
    if (!text || !window_.IsWindow()) return 0;
    if (!airBladder_) airBladder_.reset(new MAirBladder());
    // The window went with an earlier window of this manager: made again for the current one.
    if (!airBladder_->IsWindow() && !airBladder_->CreateBladder(window_)) return 0;
    return airBladder_->SetAirBladderMsg(text, point, type, mode);
}

void PaintManager::ShowAirBladder(int show, int ownerId) {
    if (!airBladder_ || !airBladder_->IsWindow()) return;
    if (show) {
        airBladderOwner_ = ownerId;
        airBladder_->ShowWindow(ShowCommand::ShowNoActivate);
        airBladder_->InvalidateRect(airBladder_->GetClientRect());
    } else {
        airBladder_->KillTimer(MAirBladder::kHideTimer);
        airBladder_->ShowWindow(ShowCommand::Hide);
        airBladderOwner_ = 0;
    }
}

}  // namespace Orv
