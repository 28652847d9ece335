#pragma once

#include <string>

namespace vantrel::update {

// How what an update package brings is started; the program's own goes through the desktop, tests give
// theirs.
class UpdateStarter {
public:
    virtual ~UpdateStarter() = default;
    // Hands a new version of the program (a Debian package) to the desktop's software installer; true
    // when the desktop took it. Nothing is ever run as root by the program itself.
    virtual bool HandOver(const std::string& file) = 0;
    // Runs the mouse's firmware update tool and waits until it ends; its exit code, or -1 when it could
    // not be started.
    virtual int RunTool(const std::string& file) = 0;
};

}  // namespace vantrel::update
