#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "orv/Bitmap.h"
#include "orv/Image.h"
#include "support/ImageCompare.h"

namespace vantrel::test {

// Checks a rendering of the program's window against tests/fixtures/app/<name>, written for the
// comparison into `scratch`. VANTREL_REBASELINE=1 writes the reference instead (look at it before
// committing).
inline void ExpectMatchesReference(const Orv::Bitmap& bitmap, const std::string& name,
                                   const std::string& scratch) {
    const char* source = std::getenv("VANTREL_TEST_SOURCE_DIR");
    const std::string fixtures = std::string(source ? source : ".") + "/tests/fixtures/app/";
    if (std::getenv("VANTREL_REBASELINE") != nullptr) {
        std::filesystem::create_directories(fixtures);
        ASSERT_TRUE(bitmap.WritePng(fixtures + name));
        return;
    }
    const std::string rendered = scratch + "/" + name;
    ASSERT_TRUE(bitmap.WritePng(rendered));
    const Orv::Image expected = Orv::Image::FromFile(fixtures + name);
    ASSERT_FALSE(expected.IsEmpty()) << fixtures + name << " is missing: run with VANTREL_REBASELINE=1";
    const ImageDifference d = CompareImages(Orv::Image::FromFile(rendered), expected, 8);
    EXPECT_TRUE(d.sameSize);
    EXPECT_GE(d.matching, 0.995) << "largest difference " << d.worst;
}

}  // namespace vantrel::test
