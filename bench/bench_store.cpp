// Figures of the configuration store that users feel: a single value written or read (the pages do
// this on every control change), a whole profile loaded (switching profiles), a long macro saved, and
// profiles and macros saved to and loaded from files. Each prints the median and 99th percentile of
// single operations next to Google Benchmark's mean.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/MacroFile.h"
#include "exchange/ProfileFile.h"
#include "protocol/MacroArea.h"
#include "store/ConfigDefaults.h"
#include "store/ConfigStore.h"
#include "text/Utf8.h"

namespace {

using Clock = std::chrono::steady_clock;

// Printed in the header of the run, so the figures always say what they were measured on.
[[maybe_unused]] const bool kContextAdded = [] {
    benchmark::AddCustomContext("sqlite", sqlite3_libversion());
    benchmark::AddCustomContext("store journal", "WAL, synchronous=NORMAL");
    benchmark::AddCustomContext("store folder", std::filesystem::temp_directory_path().string());
    return true;
}();

// A model's database in a folder of its own, with the five profiles, eight button assignments and the
// seven lighting modes (0 to 6) per profile, as the pages leave it.
class BenchStore {
public:
    explicit BenchStore(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() / ("vantrel-bench-store-" + name)) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        store_.OpenDatabase(vantrel::text::FromUtf8(folder_.string() + "/"), L"M1");
        store_.CreateDefaultProfiles(L"Profile");
        for (int profile = 1; profile <= 5; ++profile) {
            for (int key = 1; key <= 8; ++key)
                store_.SaveKeyAssignment(
                    {.profile = profile, .keyCode = key, .macroType = 1, .macroValue = key});
            for (int mode = 0; mode < 7; ++mode)
                store_.AddLight({.profile = profile, .name = L"mode", .mode = mode, .reserved = 281 + mode});
        }
    }
    ~BenchStore() {
        store_.CloseDatabase();
        std::filesystem::remove_all(folder_);
    }
    vantrel::ConfigStore& store() { return store_; }
    // A file in the store's folder.
    std::string File(const std::string& name) const { return (folder_ / name).string(); }

private:
    std::filesystem::path folder_;
    vantrel::ConfigStore store_;
};

// Single-operation latencies, reported as counters in microseconds.
class Latencies {
public:
    template <class Fn>
    void Measure(Fn&& fn) {
        const auto start = Clock::now();
        fn();
        samples_.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    void Report(benchmark::State& state) {
        if (samples_.empty()) return;
        std::sort(samples_.begin(), samples_.end());
        auto at = [this](double fraction) {
            return samples_[std::min(samples_.size() - 1,
                                     static_cast<std::size_t>(fraction * samples_.size()))];
        };
        state.counters["p50_us"] = at(0.50);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = samples_.back();
    }

private:
    std::vector<double> samples_;
};

void BM_SetConfigValue(benchmark::State& state) {
    BenchStore bench("set");
    Latencies latencies;
    int i = 0;
    bool ok = true;
    for (auto _ : state) {
        latencies.Measure(
            [&] { ok &= bench.store().SetConfigValue(1 + i % 5, L"dpi_group0_value", std::to_wstring(i)); });
        ++i;
    }
    latencies.Report(state);
    if (!ok) state.SkipWithError("a write failed");
}
BENCHMARK(BM_SetConfigValue)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_GetConfigValue(benchmark::State& state) {
    BenchStore bench("get");
    Latencies latencies;
    std::wstring value;
    int i = 0;
    for (auto _ : state) {
        latencies.Measure([&] {
            benchmark::DoNotOptimize(bench.store().GetConfigValue(1 + i % 5, L"report_rate", value));
        });
        ++i;
    }
    latencies.Report(state);
}
BENCHMARK(BM_GetConfigValue)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// What the pages read when the user switches to another profile: every value, the button assignments
// and the lighting modes.
void BM_LoadWholeProfile(benchmark::State& state) {
    BenchStore bench("load");
    Latencies latencies;
    std::wstring value;
    std::vector<vantrel::KeyAssignmentRecord> keys;
    std::vector<vantrel::LightRecord> lights;
    int i = 0;
    for (auto _ : state) {
        const int profile = 1 + i++ % 5;
        latencies.Measure([&] {
            for (const auto& entry : vantrel::ConfigDefaults())
                bench.store().GetConfigValue(profile, entry.key, value);
            bench.store().ListKeyAssignments(profile, keys);
            bench.store().ListLights(profile, lights);
        });
    }
    latencies.Report(state);
    state.SetLabel("48 values, 8 key rows, 7 light rows");
}
BENCHMARK(BM_LoadWholeProfile)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_SaveMacro1000Events(benchmark::State& state) {
    BenchStore bench("macro");
    const int macro = bench.store().AddMacroNamed(L"Custom 1");
    std::vector<vantrel::MacroEventRecord> events;
    for (int i = 0; i < 1000; ++i)
        events.push_back({.macroId = macro, .type = 1, .index = i, .value = 65 + i % 26, .delayTime = 10});
    Latencies latencies;
    bool ok = true;
    for (auto _ : state) latencies.Measure([&] { ok &= bench.store().ReplaceMacroEvents(macro, events); });
    latencies.Report(state);
    state.SetLabel("replace all events of a macro in one transaction");
    if (!ok) state.SkipWithError("a save failed");
}
BENCHMARK(BM_SaveMacro1000Events)->Unit(benchmark::kMillisecond)->Iterations(200);

// Profile files: the active profile saved with its lighting, and such a file loaded into another
// profile (read, checked in full, then stored in one transaction).
void BM_ExportProfile(benchmark::State& state) {
    BenchStore bench("export-profile");
    const std::string file = bench.File("profile.xml");
    Latencies latencies;
    bool ok = true;
    for (auto _ : state)
        latencies.Measure([&] {
            ok &= vantrel::ExportProfile(bench.store(), 1, file, {true, L"Profile"}).ok;
        });
    latencies.Report(state);
    if (!ok) state.SkipWithError("an export failed");
}
BENCHMARK(BM_ExportProfile)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_ImportProfile(benchmark::State& state) {
    BenchStore bench("import-profile");
    const std::string file = bench.File("profile.xml");
    bool ok = vantrel::ExportProfile(bench.store(), 1, file, {true, L"Profile"}).ok;
    Latencies latencies;
    int i = 0;
    for (auto _ : state) {
        const int profile = 2 + i++ % 4;
        latencies.Measure([&] {
            ok &= vantrel::ImportProfile(bench.store(), profile, file, {true, L"Profile"}).ok;
        });
    }
    latencies.Report(state);
    if (!ok) state.SkipWithError("an import failed");
}
BENCHMARK(BM_ImportProfile)->Unit(benchmark::kMillisecond)->Iterations(300);

// A macro of `count` events, saved to a file.
std::string MacroFile(BenchStore& bench, int count) {
    std::vector<vantrel::MacroEventRecord> events;
    for (int i = 0; i < count; ++i)
        events.push_back(
            {.type = 2 + i % 2, .index = i, .value = 65 + i / 2 % 26, .delayTime = 10, .text = L"A"});
    const int macro =
        bench.store().AddMacroWithEvents({.name = L"Long", .playTimes = 1}, events, vantrel::kMaxMacros);
    const std::string file = bench.File("macro-" + std::to_string(count) + ".xml");
    return macro > 0 && vantrel::ExportMacro(bench.store(), macro, file).ok ? file : "";
}

void BM_ExportMacro1000Events(benchmark::State& state) {
    BenchStore bench("export-macro");
    const std::string file = MacroFile(bench, 1000);
    std::vector<vantrel::MacroRecord> macros;
    bench.store().ListMacros(macros);
    Latencies latencies;
    bool ok = !file.empty() && !macros.empty();
    for (auto _ : state)
        latencies.Measure([&] { ok &= vantrel::ExportMacro(bench.store(), macros.back().macroId, file).ok; });
    latencies.Report(state);
    if (!ok) state.SkipWithError("an export failed");
}
BENCHMARK(BM_ExportMacro1000Events)->Unit(benchmark::kMillisecond)->Iterations(300);

// Loading a macro file adds a macro; it is removed again outside the measured time, as a model holds
// only kMaxMacros. A file of 1000 events is read whole and refused at the first event the mouse has no
// room for (it holds kMacroSlotsLimit); the longest macro that loads is timed beside it.
void BM_ImportMacro(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BenchStore bench("import-macro");
    const std::string file = MacroFile(bench, count);
    const bool fits = count <= static_cast<int>(vantrel::protocol::kMacroSlotsLimit);
    Latencies latencies;
    bool ok = !file.empty();
    for (auto _ : state) {
        vantrel::ExchangeResult result;
        latencies.Measure([&] { result = vantrel::ImportMacro(bench.store(), file); });
        ok &= result.ok == fits;
        if (result.ok) bench.store().DeleteMacro(result.macroId);
    }
    latencies.Report(state);
    state.SetLabel(fits ? "added" : "refused: more events than the mouse holds");
    if (!ok) state.SkipWithError("an import did not end as it should");
}
BENCHMARK(BM_ImportMacro)
    ->Arg(static_cast<int>(vantrel::protocol::kMacroSlotsLimit))
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

}  // namespace
