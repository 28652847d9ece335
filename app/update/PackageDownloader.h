#pragma once

#include <atomic>
#include <functional>
#include <stop_token>
#include <string>

#include "update/UpdateProblem.h"

namespace vantrel::update {

struct DownloadResult {
    enum class Outcome { Complete, Cancelled, Failed };
    Outcome outcome = Outcome::Failed;
    // On failure what went wrong.
    UpdateProblem problem;
    bool Complete() const { return outcome == Outcome::Complete; }
};

struct DownloadOptions {
    // Certificates to trust instead of the system's (tests bring their own authority).
    std::string caFile;
    // A package larger than this is refused.
    long long maxBytes = 1LL << 30;
    long connectTimeoutSeconds = 20;
    // A transfer slower than a byte a second for this long has stalled.
    long stallSeconds = 30;
};

// Fetches one update package over https into a file. Only https is spoken, redirects included, with the
// server's certificate checked. The file appears under its name only when complete: it is written as
// NAME.part (new, never through a link) and renamed once the server answered 200 and sent exactly what
// it announced; anything else removes the partial file.
//
// Threads: Download runs on the calling thread (the device worker); keepGoing may be cleared from any
// thread and stops the transfer within one block.
class PackageDownloader {
public:
    // 0 ... 100, each value once; -1 while the size is unknown (no or a zero Content-Length).
    using Progress = std::function<void(int percent)>;

    std::atomic<int> keepGoing{1};

    DownloadResult Download(const std::string& address, const std::string& target, const Progress& progress,
                            std::stop_token stop, const DownloadOptions& options = {});
    int LastProgress() const { return lastProgress_; }

private:
    int lastProgress_ = -2;
};

}  // namespace vantrel::update
