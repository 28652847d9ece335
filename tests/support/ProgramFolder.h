#pragma once

#include <cstdlib>
#include <string>

#include "shell/Folders.h"

namespace vantrel::test {

// The data tree of the source checkout, laid out as in the program folder.
inline std::string SourceDataFolder() {
    const char* source = std::getenv("VANTREL_TEST_SOURCE_DIR");
    return std::string(source ? source : ".") + "/data";
}

// The built program folder (the vantrel binary with liborv.so and the data tree).
inline std::string BuiltProgramFolder() {
    const char* folder = std::getenv("VANTREL_PROGRAM_DIR");
    return folder ? folder : "";
}

// Points the program folder somewhere else for the lifetime of the object.
class ScopedProgramFolder {
public:
    explicit ScopedProgramFolder(const std::string& folder) { SetProgramFolderForTesting(folder); }
    ~ScopedProgramFolder() { SetProgramFolderForTesting(""); }
    ScopedProgramFolder(const ScopedProgramFolder&) = delete;
    ScopedProgramFolder& operator=(const ScopedProgramFolder&) = delete;
};

}  // namespace vantrel::test
