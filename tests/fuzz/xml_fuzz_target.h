#pragma once

#include <cstddef>
#include <cstdint>

// Runs one fuzzer input through the XML document: decodes the bytes as a file would be decoded, parses
// them, walks the whole element tree with the cursor, edits the document and checks after every step
// that the element index is consistent and equals a fresh parse of the same text. Aborts with a message
// on standard error when a check fails, so libFuzzer and the replay test both report it.
void RunXmlFuzzInput(const std::uint8_t* data, std::size_t size);
