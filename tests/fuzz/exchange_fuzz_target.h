#pragma once

#include <cstddef>
#include <cstdint>

// Runs one fuzzer input as a profile or macro file imported into a model store of five profiles with
// button assignments, lighting and macros. The first byte picks the import (profile or macro), whether
// the model has lighting and the target profile (0 and 6 do not exist); the rest is the file. Checks
// that a failed import changed nothing at all and that a successful one changed only what such a file
// may: the target profile's settings, or one new macro with at most the mouse's number of events.
// Every input starts from the same store. Aborts with a message on standard error when a check fails,
// so libFuzzer and the replay test both report it.
void RunExchangeFuzzInput(const std::uint8_t* data, std::size_t size);
