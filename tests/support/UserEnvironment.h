#pragma once

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace vantrel::test {

// A fresh per-user environment: home, data, config and runtime folders inside one temporary folder, so
// a test never reads or writes the real user's files.
class UserEnvironment {
public:
    UserEnvironment()
        : home_("HOME", root_ / "home"),
          data_("XDG_DATA_HOME", root_ / "data"),
          config_("XDG_CONFIG_HOME", root_ / "config"),
          runtime_("XDG_RUNTIME_DIR", root_ / "runtime") {
        for (const char* folder : {"home", "data", "config", "runtime"}) {
            std::filesystem::create_directories(root_ / folder);
        }
        std::filesystem::permissions(root_ / "runtime", std::filesystem::perms::owner_all);
    }

    std::string home() const { return root_ / "home"; }
    std::string data() const { return root_ / "data"; }
    std::string config() const { return root_ / "config"; }
    std::string runtime() const { return root_ / "runtime"; }
    const TempDir& root() const { return root_; }

private:
    TempDir root_;
    ScopedEnv home_, data_, config_, runtime_;
};

}  // namespace vantrel::test
