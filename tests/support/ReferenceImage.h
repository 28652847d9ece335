#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "orv/Bitmap.h"
#include "orv/Image.h"
#include "support/ImageCompare.h"

namespace vantrel::test {

inline std::string ReferenceImagePath(const std::string& name) {
    const char* source = std::getenv("VANTREL_TEST_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/fixtures/app/" + name;
}

// How a rendering of the program's window differs from tests/fixtures/app/<name>; it is written into
// `scratch` for the comparison. A missing reference compares as a different size.
inline ImageDifference CompareWithReference(const Orv::Bitmap& bitmap, const std::string& name,
                                            const std::string& scratch) {
    const std::string rendered = scratch + "/" + name;
    if (!bitmap.WritePng(rendered)) return {};
    return CompareImages(Orv::Image::FromFile(rendered), Orv::Image::FromFile(ReferenceImagePath(name)));
}

// Checks a rendering of the program's window against tests/fixtures/app/<name>; a rendering that differs
// is kept in the working folder as actual-<name>. VANTREL_REBASELINE=1 writes the reference instead
// (look at it before committing).
inline void ExpectMatchesReference(const Orv::Bitmap& bitmap, const std::string& name,
                                   const std::string& scratch) {
    const std::string reference = ReferenceImagePath(name);
    if (std::getenv("VANTREL_REBASELINE") != nullptr) {
        std::filesystem::create_directories(std::filesystem::path(reference).parent_path());
        ASSERT_TRUE(bitmap.WritePng(reference));
        return;
    }
    ASSERT_FALSE(Orv::Image::FromFile(reference).IsEmpty())
        << reference << " is missing: run with VANTREL_REBASELINE=1";
    const ImageDifference d = CompareWithReference(bitmap, name, scratch);
    if (d.Agrees()) return;
    const std::string kept = (std::filesystem::current_path() / ("actual-" + name)).string();
    bitmap.WritePng(kept);
    ADD_FAILURE() << name << ": " << d.Describe() << "; the rendering is " << kept;
}

}  // namespace vantrel::test
