// Figures of the device protocol that users feel: encoding the macro area (done on every macro save and
// before every button map) and uploading a full area to a mouse that answers at once, next to the
// floor the protocol itself sets: 149 chunks, each followed by its 10 ms pause.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "device_access/HidDeviceManager.h"
#include "device_access/MacroUpload.h"
#include "protocol/MacroArea.h"
#include "protocol/MacroUploadPlan.h"
#include "sim/StandIn.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kModel = 101;

// 32 macros that fill the area to its last byte, with every kind of event and delays between them.
std::vector<vantrel::protocol::Macro> FullMacroSet() {
    using namespace vantrel::protocol;
    std::vector<Macro> macros;
    std::size_t slotsLeft = kMacroSlotsLimit;
    for (int i = 0; i < kMacroIndexEntries; ++i) {
        Macro& macro = macros.emplace_back();
        macro.id = i + 1;
        macro.name = L"macro " + std::to_wstring(i + 1);
        macro.playTimes = 1;
        macro.delayType = 1;
        const std::size_t slots =
            i + 1 == kMacroIndexEntries ? slotsLeft : slotsLeft / (kMacroIndexEntries - i);
        slotsLeft -= slots;
        for (std::size_t k = 0; k < slots; ++k) {
            macro.events.push_back({kMacroDelay, 20 + static_cast<int>(k % 7), L""});
            switch (k % 4) {
                case 0:
                    macro.events.push_back({kMacroKeyDown, 0x41 + static_cast<int>(k % 26), L""});
                    break;
                case 1:
                    macro.events.push_back({kMacroKeyUp, 0xA2, L""});
                    break;
                case 2:
                    macro.events.push_back({kMacroMoveXY, 0x8405, L""});
                    break;
                default:
                    macro.events.push_back({kMacroButtonDown, 0, L"Scroll Up"});
                    break;
            }
        }
    }
    return macros;
}

void BM_EncodeFullMacroArea(benchmark::State& state) {
    const auto macros = FullMacroSet();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto image = vantrel::protocol::EncodeMacroArea(macros);
        bytes = image.bytes.size();
        benchmark::DoNotOptimize(image.bytes.data());
    }
    state.counters["area_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeFullMacroArea)->Unit(benchmark::kMicrosecond);

void BM_PlanFullMacroUpload(benchmark::State& state) {
    const auto image = vantrel::protocol::EncodeMacroArea(FullMacroSet());
    std::size_t chunks = 0;
    for (auto _ : state) {
        const auto plan = vantrel::protocol::PlanMacroUpload(image.bytes);
        chunks = plan.size();
        benchmark::DoNotOptimize(plan.data());
    }
    state.counters["chunks"] = static_cast<double>(chunks);
}
BENCHMARK(BM_PlanFullMacroUpload)->Unit(benchmark::kMicrosecond);

// The whole upload through the transport to the stand-in on its cable, answering every chunk at once.
void BM_UploadFullAreaToStandIn(benchmark::State& state) {
    const auto image = vantrel::protocol::EncodeMacroArea(FullMacroSet());
    const auto plan = vantrel::protocol::PlanMacroUpload(image.bytes);
    const std::shared_ptr<vantrel::sim::StandIn> standIn = vantrel::sim::StandIn::Create();
    vantrel::HidDeviceManager device(standIn->MakeBackend());
    device.AddDeviceId(0x3A7C, 0x5101, L"VELL-V8-USB", kModel, vantrel::kConnectionUsb);
    standIn->Plug(vantrel::kConnectionUsb);
    device.EnumerateDevice();
    device.SelectDeviceType(kModel);

    Clock::duration total{};
    std::int64_t uploads = 0;
    bool allSent = true;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto result = vantrel::SendMacroArea(device, image.bytes, {});
        total += Clock::now() - start;
        ++uploads;
        allSent = allSent && result.outcome == vantrel::MacroUploadOutcome::Sent &&
                  standIn->State().macros.complete;
        standIn->ClearReceived();
    }
    if (!allSent) state.SkipWithError("an upload did not reach the stand-in whole");
    const double floorMs =
        static_cast<double>(plan.size()) *
        std::chrono::duration<double, std::milli>(vantrel::protocol::kMacroChunkPause).count();
    const double meanMs =
        std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(uploads);
    state.counters["chunks"] = static_cast<double>(plan.size());
    state.counters["floor_ms"] = floorMs;
    state.counters["upload_ms"] = meanMs;
    state.counters["over_floor_pct"] = (meanMs / floorMs - 1.0) * 100.0;
}
BENCHMARK(BM_UploadFullAreaToStandIn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
