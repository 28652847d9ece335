#pragma once

#include <memory>

#include "update/UpdateStarter.h"

namespace vantrel {

// Starts what update packages bring the way the desktop would: a Debian package opens in the desktop's
// default handler for it (its software installer, through GIO), an installer program or the firmware
// tool runs as the user, with a fresh environment of the user's own and nothing of ours attached.
std::unique_ptr<update::UpdateStarter> CreateDesktopUpdateStarter();

}  // namespace vantrel
