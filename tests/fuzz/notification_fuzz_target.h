#pragma once

#include <cstddef>
#include <cstdint>

// Runs one fuzzer input through the notification parser with several stage counts and checks what it
// accepts: a full notification with its stage and rate in range, and values taken from the right
// bytes; anything cut short is refused. Aborts with a message on standard error when a check fails,
// so libFuzzer and the replay test both report it.
void RunNotificationFuzzInput(const std::uint8_t* data, std::size_t size);
