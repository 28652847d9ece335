// XML document figures: parsing config.xml, loading a 1 MB file, and building an exchange file of about
// 2000 elements with the writer pattern.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "xml/XmlDocument.h"

namespace {

using vantrel::XmlDocument;

// Every built document starts from this declaration, because BuildProfile passes it to SetDocText
// before it adds any element.
constexpr const wchar_t* kDeclaration = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// A profile exchange document with `items` key items, built with the writer pattern.
void BuildProfile(XmlDocument& xml, int items) {
    xml.SetDocText(kDeclaration);
    xml.AddElement(L"profile");
    xml.EnterElement();
    xml.AddElement(L"profileinfo");
    xml.SetAttribute(L"name", L"Profile 1");
    xml.EnterElement();
    xml.AddElement(L"keyitems");
    xml.EnterElement();
    // Elements nest as profile, then profileinfo, then keyitems, then the items, so a document
    // holds items + 3 elements.
    for (int k = 0; k < items; ++k) {
        xml.AddElement(L"item");
        xml.SetAttribute(L"key_code", std::to_wstring(k));
        xml.SetAttribute(L"macro_type", L"1");
        xml.SetAttribute(L"macro_value", std::to_wstring(k * 7));
        xml.SetAttribute(L"macro_value2", L"0");
        xml.SetAttribute(L"macro_value3", L"0");
        // The description holds an ampersand and quotes, which XML must escape in an attribute
        // value, so every item also costs escaping.
        xml.SetAttribute(L"macro_desc", L"Key & \"value\"");
    }
    xml.LeaveElement();
}

void ParseConfig(benchmark::State& state) {
    XmlDocument file;
    if (!file.LoadFile(std::string(VANTREL_SOURCE_DIR) + "/data/config.xml")) {
        state.SkipWithError("data/config.xml did not load");
        return;
    }
    // The text is taken once, outside the loop, so only parsing from memory is timed and not
    // reading the file.
    const std::wstring text = file.GetDocText();
    for (auto _ : state) {
        XmlDocument xml;
        benchmark::DoNotOptimize(xml.SetDocText(text));
    }
    // Bytes are counted as wide characters in memory, not as the file's bytes on disk.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * sizeof(wchar_t)));
    state.counters["chars"] = static_cast<double>(text.size());
}
BENCHMARK(ParseConfig);

void LoadOneMegabyte(benchmark::State& state) {
    XmlDocument source;
    BuildProfile(source, 7000);
    std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-bench-xml-XXXXXX").string();
    // mkdtemp replaces the trailing X characters in place, so pattern then names the unique folder
    // that is created here and removed at the end.
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = pattern + "/profile.xml";
    std::wstring results;
    std::uint32_t flags = 0;
    XmlDocument::WriteTextFile(path, source.GetDocText(), results, flags);
    const auto bytes = std::filesystem::file_size(path);
    for (auto _ : state) {
        XmlDocument xml;
        benchmark::DoNotOptimize(xml.LoadFile(path));
    }
    // Unlike ParseConfig, the throughput here is measured against the file's real size on disk.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
    std::filesystem::remove_all(pattern);
}
BENCHMARK(LoadOneMegabyte)->Unit(benchmark::kMillisecond);

void BuildExchangeFile(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    for (auto _ : state) {
        XmlDocument xml;
        BuildProfile(xml, items);
        benchmark::DoNotOptimize(xml.GetDocText().size());
    }
    // With Arg(2000), the count is 2003: the items plus profile, profileinfo and keyitems.
    state.counters["elements"] = items + 3;
    state.SetItemsProcessed(state.iterations() * (items + 3));
}
BENCHMARK(BuildExchangeFile)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
