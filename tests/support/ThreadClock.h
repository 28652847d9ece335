#pragma once

#include <time.h>

#include <chrono>

namespace vantrel::test {

// The processor time this thread has used. Bounds on work ("nothing quadratic", "one fill, not one per
// tile") are checked against it rather than the wall clock, which other tests running beside this one
// on a loaded machine stretch at random.
inline std::chrono::duration<double> ThreadCpuTime() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace vantrel::test
