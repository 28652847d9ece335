/*
 * Turns a mouse state into newline-separated name=value text and writes it to a file. DPI values
 * and button slots are joined with commas, each slot as lowercase hexadecimal. The writer
 * truncates the file and learns of failure only from the stream's state after closing it.
 */
#include "sim/StandInReport.h"

#include <fstream>
#include <sstream>

namespace vantrel::sim {

std::string DescribeMouseState(const MouseState& state) {
    std::ostringstream text;
    text << "dpi_stage=" << int(state.dpi.activeStage) << "\ndpi=";
    for (std::size_t i = 0; i < state.dpi.values.size(); ++i) text << (i ? "," : "") << state.dpi.values[i];
    text << "\nreport_rate=" << int(state.activeReportRate) << "\nlight_mode=" << int(state.light.mode)
         << "\nmacro_area_bytes=" << state.macros.received << "\nmacro_area_chunks=" << state.macros.chunks
         << "\nmacro_area_complete=" << (state.macros.complete ? 1 : 0)
         << "\nmacro_area_contiguous=" << (state.macros.contiguous ? 1 : 0) << "\nresets=" << state.resets
         << "\n";
    // Each button slot as its four bytes in hexadecimal, "20030e00".
    text << "buttons=";
    for (std::size_t i = 0; i < state.buttons.size(); ++i) {
        text << (i ? "," : "");
        for (const std::uint8_t byte : state.buttons[i]) {
            const char digits[] = "0123456789abcdef";
            // High nibble first, then low, two digits per byte, so a byte 0x0e prints as "0e".
            text << digits[byte >> 4] << digits[byte & 0xF];
        }
    }
    text << "\n";
    return text.str();
}

bool WriteMouseStateReport(const std::string& path, const MouseState& state) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << DescribeMouseState(state);
    // Closing flushes the stream, so a failed write shows in fail() before the result is returned.
    file.close();
    return !file.fail();
}

}  // namespace vantrel::sim
