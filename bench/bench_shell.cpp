// Figures of the application shell that users feel: the cost of a language switch (every text is read
// from its file again) and of a settings write (atomic replace with fsync).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "platform/SettingsFile.h"
#include "shell/Folders.h"
#include "shell/LangText.h"
#include "shell/Language.h"

namespace {

// One whole language switch reads about two hundred texts.
void BM_LanguageSwitchTexts(benchmark::State& state) {
    vantrel::SetProgramFolderForTesting(std::string(VANTREL_SOURCE_DIR) + "/data");
    vantrel::SetLanguageId(vantrel::kLanguagePortuguese);
    for (auto _ : state) {
        for (int id = 1; id <= 200; ++id) benchmark::DoNotOptimize(vantrel::GetLangText(id));
    }
    state.SetLabel("200 texts per iteration");
    vantrel::SetProgramFolderForTesting("");
}
BENCHMARK(BM_LanguageSwitchTexts)->Unit(benchmark::kMillisecond);

void BM_SettingsWrite(benchmark::State& state) {
    const std::string folder = std::filesystem::temp_directory_path() / "vantrel-bench-settings";
    std::filesystem::create_directories(folder);
    const vantrel::SettingsFile settings(folder);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(settings.WriteValue(L"DeviceType", std::to_wstring(i++)));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SettingsWrite)->Unit(benchmark::kMicrosecond);

void BM_SettingsRead(benchmark::State& state) {
    const std::string folder = std::filesystem::temp_directory_path() / "vantrel-bench-settings-read";
    std::filesystem::create_directories(folder);
    const vantrel::SettingsFile settings(folder);
    settings.WriteValue(L"LCID", L"1033");
    std::wstring value;
    for (auto _ : state) benchmark::DoNotOptimize(settings.ReadValue(L"LCID", value));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SettingsRead)->Unit(benchmark::kMicrosecond);

}  // namespace
