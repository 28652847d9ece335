// Figures of the program as a user meets it, on an X server of its own started with -noreset (so the
// server's reset after each client is not counted):
// - start of the program to its main window's first presented frame, median of 10 starts in fresh
//   per-user folders with the disk cache warm (one start of each comes first, untimed), against the floor
//   measured in the same run: floor_window, the least the program must do, its way (SDL's video with the
//   program's hints, a hidden borderless 1280 x 780 window shown, the program's font file registered, one
//   cairo fill and one Pango line in a context of its own font map, drawn into the window's surface);
// - peak and settled resident memory with the main window shown;
// - a tab switch to its presented frame;
// - idle CPU over 10 s with the window shown, with no mouse and with the stand-in receiver connected.
// Frames are timed by the library's ORV_TRACE_FRAMES announcements on the monotonic clock.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "orv/gallery/GalleryProcesses.h"

namespace {

using OrvGalleryTest::Child;
using OrvGalleryTest::XSession;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kStarts = 10;

double NowMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The time of the next frame the child announces, in ms on the monotonic clock.
std::optional<double> NextFrame(Child& child, std::chrono::milliseconds patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < end) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        const std::optional<std::string> line = child.ReadLine(left);
        if (!line) return std::nullopt;
        double seconds = 0;
        if (std::sscanf(line->c_str(), "orv-frame %lf", &seconds) == 1) return seconds * 1e3;
    }
    return std::nullopt;
}

void Drain(Child& child) {
    while (child.ReadLine(30ms)) {
    }
}

double Median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A user's folders, new for each start, so every start is a first start.
class FreshUser {
public:
    explicit FreshUser(const fs::path& root) : root_(root) {
        for (const char* folder : {"home", "data", "config", "runtime"})
            fs::create_directories(root_ / folder);
        fs::permissions(root_ / "runtime", fs::perms::owner_all);
    }
    ~FreshUser() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    std::map<std::string, std::string> Env(std::map<std::string, std::string> env) const {
        env["HOME"] = root_ / "home";
        env["XDG_DATA_HOME"] = root_ / "data";
        env["XDG_CONFIG_HOME"] = root_ / "config";
        env["XDG_RUNTIME_DIR"] = root_ / "runtime";
        env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + (root_ / "no-bus").string();
        env["ORV_TRACE_FRAMES"] = "1";
        return env;
    }

private:
    fs::path root_;
};

struct Started {
    std::unique_ptr<FreshUser> user;
    std::unique_ptr<Child> child;
    double firstFrameMs = -1;
};

Started Start(const std::string& program, const std::map<std::string, std::string>& env, const fs::path& root,
              int n) {
    Started run;
    run.user = std::make_unique<FreshUser>(root / ("user" + std::to_string(n)));
    const double began = NowMs();
    run.child = std::make_unique<Child>(std::vector<std::string>{program}, run.user->Env(env), true);
    if (const auto frame = NextFrame(*run.child, 30s)) run.firstFrameMs = *frame - began;
    return run;
}

long ProcStatusKb(pid_t pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    }
    return -1;
}

long CpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    // Fields from the third on: state is the first here; utime and stime are the 14th and 15th overall.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

long IdleTicks(const Child& child) {
    const long before = CpuTicks(child.Pid());
    std::this_thread::sleep_for(10s);
    return CpuTicks(child.Pid()) - before;
}

std::string Beside(const char* name) {
    return (fs::read_symlink("/proc/self/exe").parent_path() / name).string();
}

}  // namespace

int main() {
    XSession session;
    if (!session.HasTools() || session.Display().empty()) {
        std::printf("bench_app: needs Xvfb and xdotool; nothing measured\n");
        return 0;
    }
    const std::string program = std::string(VANTREL_PROGRAM_DIR) + "/vantrel";
    const std::string floor = Beside("floor_window");
    const fs::path root = fs::temp_directory_path() / ("vantrel-bench-app-" + std::to_string(::getpid()));
    std::map<std::string, std::string> noMouse = session.Env();
    std::map<std::string, std::string> standIn = noMouse;
    standIn["VANTREL_STAND_IN"] = "receiver";

    // One start of each first, so the figures are of a warm page cache, as a user's second start is.
    Start(floor, noMouse, root, 0);
    Start(program, noMouse, root, 0);
    std::vector<double> floorRuns, programRuns;
    for (int i = 0; i < kStarts; ++i) {
        floorRuns.push_back(Start(floor, noMouse, root, 1).firstFrameMs);
        programRuns.push_back(Start(program, noMouse, root, 1).firstFrameMs);
    }
    const double floorMs = Median(floorRuns), programMs = Median(programRuns);

    std::printf(
        "bench_app (Xvfb -noreset; medians of %d starts each after one untimed start of each, so the "
        "disk cache is warm; fresh per-user folders)\n",
        kStarts);
    std::printf(
        "  floor: SDL video with the program's hints, its hidden borderless window shown, its font "
        "file registered, one cairo fill and one Pango line drawn into the window surface\n");
    std::printf("  first frame, floor_window   : %7.1f ms\n", floorMs);
    std::printf("  first frame, vantrel        : %7.1f ms = %.2f x the floor   (goal: within 1.3 x)\n",
                programMs, floorMs > 0 ? programMs / floorMs : -1.0);

    {
        Started run = Start(program, noMouse, root, 2);
        std::this_thread::sleep_for(3s);
        Drain(*run.child);
        const long peak = ProcStatusKb(run.child->Pid(), "VmHWM:");
        const long settled = ProcStatusKb(run.child->Pid(), "VmRSS:");
        std::printf("  memory, window shown        : peak %.1f MB, settled %.1f MB   (goal: under 35 MB)\n",
                    peak / 1024.0, settled / 1024.0);
        std::printf("  idle CPU, no mouse          : %ld clock ticks in 10 s   (goal: 0)\n",
                    IdleTicks(*run.child));
    }
    {
        Started run = Start(program, standIn, root, 3);
        std::this_thread::sleep_for(4s);
        Drain(*run.child);
        std::printf("  idle CPU, stand-in receiver : %ld clock ticks in 10 s   (goal: at most 2)\n",
                    IdleTicks(*run.child));
        const std::string window =
            session.Xdo({"search", "--onlyvisible", "--name", "^Vell Mouse$"}).value_or("");
        std::vector<double> switches;
        constexpr int kSwitches = 10;
        // The DPI and performance tabs in turn; the pointer is moved first so that only the press
        // draws.
        for (int i = 0; i < kSwitches; ++i) {
            const std::string y = i % 2 ? "440" : "260";
            session.Xdo({"mousemove", "--window", window, "96", y});
            std::this_thread::sleep_for(200ms);
            Drain(*run.child);
            const double began = NowMs();
            session.Xdo({"click", "1"});
            if (const auto frame = NextFrame(*run.child, 5s)) switches.push_back(*frame - began);
            std::this_thread::sleep_for(100ms);
        }
        // Timed from before xdotool starts, so the figure is an upper bound.
        std::printf(
            "  tab switch to its frame     : %7.1f ms, median of %zu of %d, xdotool's start included   "
            "(goal: under 16.7 ms)\n",
            Median(switches), switches.size(), kSwitches);
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return 0;
}
