/*
 * Downloads one file over https with libcurl into NAME.part and renames it to NAME only when every
 * check passes. Download fills a Transfer on its stack and hands it to two libcurl callbacks.
 * OnData writes each block to the open file and counts bytes against the size limit. OnProgress
 * reports percents and aborts when keepGoing is cleared or a stop is requested. After the
 * transfer, the flags these callbacks set, libcurl's code, the HTTP status and the announced
 * length are weighed in a fixed order to pick exactly one outcome.
 */
#include "update/PackageDownloader.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace vantrel::update {

namespace {

struct EasyCloser {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

struct HeaderListCloser {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// The update servers have always been asked as this updater asks them: under its name, and for the
// package itself rather than a copy a proxy kept.
constexpr const char* kUserAgent = "IIC2.0/PC 5.5.0000";
constexpr const char* kRequestHeaders[] = {"Accept: */*", "Pragma: no-cache", "Cache-Control: no-cache"};

// curl_global_init must not run on several threads at once; call_once runs it a single time,
// however many downloads start.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// State of one transfer, reached by both callbacks through the pointer given as their user data;
// it lives on Download's stack for the whole of curl_easy_perform. writeFailed and tooLarge let
// Download tell a refused block apart from other libcurl write errors.
struct Transfer {
    int fd = -1;
    long long written = 0;
    long long maxBytes = 0;
    bool writeFailed = false;
    int writeErrno = 0;
    bool tooLarge = false;
    PackageDownloader* downloader = nullptr;
    const PackageDownloader::Progress* progress = nullptr;
    std::stop_token stop;
    int* lastProgress = nullptr;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // The check comes before anything is written, so the file never grows past maxBytes. Returning
    // fewer bytes than given makes libcurl end the transfer with a write error, and the flag
    // records why.
    if (t.written + static_cast<long long>(bytes) > t.maxBytes) {
        t.tooLarge = true;
        return 0;
    }
    for (std::size_t done = 0; done < bytes;) {
        const ssize_t n = write(t.fd, data + done, bytes - done);
        // An interrupted write is retried; any other failure, or a write of zero bytes, keeps
        // errno for the message.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            t.writeFailed = true;
            t.writeErrno = errno;
            return 0;
        }
        done += std::size_t(n);
    }
    t.written += static_cast<long long>(bytes);
    return bytes;
}

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto& t = *static_cast<Transfer*>(user);
    // A nonzero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which Download reports
    // as Cancelled.
    if (!t.downloader->keepGoing.load() || t.stop.stop_requested()) return 1;
    // Without a size there is no share to show, and never a division by it.
    const int percent = total > 0 ? int(std::min<curl_off_t>(100, now * 100 / total)) : -1;
    // A value is passed on only when it changes: total 2000 and now 500 give 25, and further calls
    // at 25 stay silent. std::min keeps a body longer than announced at 100.
    if (percent != *t.lastProgress) {
        *t.lastProgress = percent;
        if (*t.progress) (*t.progress)(percent);
    }
    return 0;
}

DownloadResult Failed(UpdateProblem::Kind kind, std::string detail = {}) {
    return {DownloadResult::Outcome::Failed, {kind, std::move(detail)}};
}

DownloadResult NotSaved(int error) {
    return Failed(UpdateProblem::Kind::NotSaved, std::strerror(error));
}

// Sorts libcurl's failures into the kinds the window has texts for. Any other code, including
// CURLE_FAILED_INIT from a failed easy handle, becomes NotDownloaded with libcurl's own text.
DownloadResult Failed(CURLcode code) {
    using Kind = UpdateProblem::Kind;
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
            return Failed(Kind::NotSecure);
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
            return Failed(Kind::Unreachable);
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CACERT_BADFILE:
            return Failed(Kind::Certificate);
        case CURLE_URL_MALFORMAT:
            return Failed(Kind::BadAddress);
        case CURLE_PARTIAL_FILE:
            return Failed(Kind::BrokenOff);
        default:
            return Failed(Kind::NotDownloaded, curl_easy_strerror(code));
    }
}

}  // namespace

DownloadResult PackageDownloader::Download(const std::string& address, const std::string& target,
                                           const Progress& progress, std::stop_token stop,
                                           const DownloadOptions& options) {
    // Each call starts with keepGoing set, so a clear made before Download begins is overwritten.
    // -2 differs from every value OnProgress can produce, so the first one is always reported.
    keepGoing = 1;
    lastProgress_ = -2;
    // Refused before anything is written: only https, whatever libcurl would accept.
    if (address.rfind("https://", 0) != 0) return Failed(UpdateProblem::Kind::NotSecure);
    GlobalInit();
    std::unique_ptr<CURL, EasyCloser> curl(curl_easy_init());
    if (!curl) return Failed(CURLE_FAILED_INIT);

    const std::string partial = target + ".part";
    // A leftover .part from an earlier run would make the O_EXCL open fail, so it is removed
    // first.
    unlink(partial.c_str());
    Transfer t;
    t.fd = open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (t.fd < 0) return NotSaved(errno);
    t.maxBytes = options.maxBytes;
    t.downloader = this;
    t.progress = &progress;
    t.stop = stop;
    t.lastProgress = &lastProgress_;

    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.c_str());
    // libcurl is restricted to https as well, so a redirect cannot switch to another protocol.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, options.caFile.c_str());
    // Keeps libcurl from using signals for its timeouts, which a program with several threads
    // cannot share.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    // Less than 1 byte a second for stallSeconds ends with CURLE_OPERATION_TIMEDOUT, which is
    // reported as Unreachable.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, options.stallSeconds);
    // libcurl itself refuses a larger announced size, with CURLE_FILESIZE_EXCEEDED; OnData catches
    // a body that announced no size.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxBytes));
    curl_easy_setopt(c, CURLOPT_USERAGENT, kUserAgent);
    std::unique_ptr<curl_slist, HeaderListCloser> headers;
    // curl_slist_append returns the grown list, which still contains the old nodes. The old head
    // is therefore released rather than freed before the new head is held. A failed append keeps
    // the headers added so far.
    for (const char* header : kRequestHeaders) {
        curl_slist* longer = curl_slist_append(headers.get(), header);
        if (!longer) break;
        headers.release();
        headers.reset(longer);
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    // libcurl hands at most this many bytes to OnData at a time, which bounds how much arrives
    // after keepGoing is cleared.
    curl_easy_setopt(c, CURLOPT_BUFFERSIZE, 10240L);

    const CURLcode code = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t announced = -1;
    curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    // The data is flushed before the rename. An error from fsync or close is kept, so a full disk
    // is not taken for a finished file.
    int saveError = fsync(t.fd) == 0 ? 0 : errno;
    if (close(t.fd) != 0 && saveError == 0) saveError = errno;

    DownloadResult result;
    // The order decides which cause is named when several apply: a cancel first, then a failed
    // write, then the size limit, then libcurl's code. A 404 comes back from libcurl as CURLE_OK
    // here, so it reaches the status check and becomes ServerAnswer with detail "404".
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        result = {DownloadResult::Outcome::Cancelled, {}};
    } else if (t.writeFailed) {
        result = NotSaved(t.writeErrno);
    } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result = Failed(UpdateProblem::Kind::TooLarge);
    } else if (code != CURLE_OK) {
        result = Failed(code);
    } else if (status != 200) {
        result = Failed(UpdateProblem::Kind::ServerAnswer, std::to_string(status));
    } else if (announced > 0 && t.written != announced) {
        result = Failed(UpdateProblem::Kind::BrokenOff);
    } else if (saveError != 0) {
        result = NotSaved(saveError);
    } else if (rename(partial.c_str(), target.c_str()) != 0) {
        result = NotSaved(errno);
    } else {
        // A transfer that never reported 100, such as one of unknown size that showed -1, ends
        // with a single 100.
        if (lastProgress_ != 100 && progress) progress(100);
        lastProgress_ = 100;
        return {DownloadResult::Outcome::Complete, {}};
    }
    // No failed or cancelled outcome leaves a .part file behind.
    unlink(partial.c_str());
    return result;
}

}  // namespace vantrel::update
