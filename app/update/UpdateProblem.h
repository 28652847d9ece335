#pragma once

#include <string>

namespace vantrel::update {

// What stopped an update, for the window to tell in the user's language. `detail` fills the one hole
// some of the texts have: the server's status, a name found in the package, or the system's word for a
// failed write.
struct UpdateProblem {
    enum class Kind {
        None,
        NoAddress,
        NotVersion,
        NotSecure,
        BadAddress,
        Unreachable,
        Certificate,
        ServerAnswer,
        BrokenOff,
        TooLarge,
        NotDownloaded,
        NotSaved,
        NotSigned,
        Damaged,
        UnsafeEntry,
        Empty,
        NotUnpacked,
        NoStarter,
        NotHandedOver,
        ToolNotStarted,
    };
    Kind kind = Kind::None;
    std::string detail;
};

}  // namespace vantrel::update
