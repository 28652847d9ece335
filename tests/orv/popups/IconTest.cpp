#include <gtest/gtest.h>

#include "TipLoadingShadowSupport.h"

namespace OrvPaintTest {
namespace {

using IconTest = SkinTest;

// The program asks for its .ico; the icon beside the program is a PNG of the same name.
TEST_F(IconTest, AMissingIcoFallsBackToThePngOfTheSameName) {
    WriteStrip(L"Vantrel.png", 1, 32);
    const CString folder = GetSkinFolder();
    const Bitmap icon = MRender::LoadIconFromFile(folder + L"Vantrel.ico");
    EXPECT_EQ(icon.Width(), 32);
    EXPECT_EQ(icon.Height(), 32);
    EXPECT_TRUE(MRender::LoadIconFromFile(folder + L"Other.ico").IsNull());
    EXPECT_TRUE(MRender::LoadIconFromFile(L"").IsNull());
    EXPECT_TRUE(MRender::LoadIconFromFile(L".ico").IsNull());
}

}  // namespace
}  // namespace OrvPaintTest
