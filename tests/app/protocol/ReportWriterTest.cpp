#include <gtest/gtest.h>

#include <vector>

#include "protocol/ReportWriter.h"

namespace vantrel::protocol {
namespace {

std::vector<std::uint8_t> Head(const Report& report, std::size_t count) {
    return {report.begin(), report.begin() + count};
}

TEST(ReportWriter, WritesTheHeaderThenLittleEndianDataAndZerosTheRest) {
    ReportWriter writer(Command::WriteMacroArea, 27, 0x01B0);
    writer.U8(0xA5).U16(0x1234);
    EXPECT_TRUE(writer.ok());
    EXPECT_EQ(writer.dataWritten(), 3u);
    EXPECT_EQ(Head(writer.report(), 9), (std::vector<std::uint8_t>{
                                            0x0C,        // report ID
                                            0x51,        // command
                                            0x1B,        // 27 data bytes declared
                                            0xB0, 0x01,  // offset 0x01B0, low byte first
                                            0xA5,        // data byte 0
                                            0x34, 0x12,  // 0x1234, low byte first
                                            0x00,        // nothing written here
                                        }));
    for (std::size_t i = 8; i < kReportLength; ++i) EXPECT_EQ(writer.report()[i], 0) << "byte " << i;
}

TEST(ReportWriter, FillsAllSixtyDataBytesPastTheDeclaredLengthAndDropsWhatFollows) {
    // The button map declares 20 bytes and fills more; only the end of the report stops a writer.
    ReportWriter writer(Command::SetButtonMap, 20);
    for (std::size_t i = 0; i < kDataCapacity; ++i) writer.U8(static_cast<std::uint8_t>(i + 1));
    EXPECT_TRUE(writer.ok());
    const Report full = writer.report();
    EXPECT_EQ(full[kReportLength - 1], kDataCapacity);

    writer.U16(0xBEEF).U8(0xEE);
    EXPECT_FALSE(writer.ok());
    EXPECT_EQ(writer.dataWritten(), kDataCapacity + 3);
    EXPECT_EQ(writer.report(), full);
}

}  // namespace
}  // namespace vantrel::protocol
