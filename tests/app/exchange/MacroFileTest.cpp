/*
 * Exercises ExportMacro and ImportMacro between two ExchangeStores of different models, both
 * checked in SetUp. MakeMacro puts one macro with two events into the source. Macros flattens a
 * store's macros and events to strings without ids, so stores whose ids differ still compare
 * equal. The cases pin the exact written XML and its import. Bad files are refused with a problem
 * kind and detail, and the target's tables stay unchanged. The cases also cover the per-model
 * macro limit, writes failed through the file-step hook, and the names DefaultMacroFileName
 * builds.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ExchangeTestSupport.h"
#include "exchange/MacroFile.h"
#include "protocol/MacroArea.h"
#include "support/FileStepFaults.h"

namespace vantrel {
namespace {

using Kind = ExchangeProblem::Kind;

using test::ExchangeStore;
using test::ReadFile;
using test::WriteFile;

class MacroFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(source.ok() && target.ok()); }

    int MakeMacro() {
        // The name holds quotes and the second event's text holds angle brackets, so export must
        // escape both. The numbers reappear in the file as macro_type 1, play_times 3, delay_type
        // 2 and delay_time 40.
        const int id = source.store.AddMacro({0, L"Combo \"1\"", 1, 3, 2, 40});
        source.store.AddMacroEvents(
            std::vector<MacroEventRecord>{{0, id, 2, 0, 65, 0, L"A"}, {0, id, 3, 1, 65, 25, L"A <up>"}});
        return id;
    }
    // Every macro with its events, ids left out.
    static std::vector<std::wstring> Macros(ConfigStore& store) {
        std::vector<std::wstring> out;
        std::vector<MacroRecord> macros;
        store.ListMacros(macros);
        for (const auto& m : macros) {
            // Macro fields are joined as name|playType|playTimes|delayType|delayTime, and each
            // event's as text|index|type|value|delayTime.
            out.push_back(m.name + L"|" + std::to_wstring(m.playType) + L"|" + std::to_wstring(m.playTimes) +
                          L"|" + std::to_wstring(m.delayType) + L"|" + std::to_wstring(m.delayTime));
            std::vector<MacroEventRecord> events;
            store.ListMacroEvents(m.macroId, events);
            for (const auto& e : events)
                out.push_back(e.text + L"|" + std::to_wstring(e.index) + L"|" + std::to_wstring(e.type) +
                              L"|" + std::to_wstring(e.value) + L"|" + std::to_wstring(e.delayTime));
        }
        return out;
    }

    ExchangeStore source;
    ExchangeStore target{L"M2"};
};

TEST_F(MacroFiles, ExportWritesTheExactFormatAndImportsBack) {
    const int id = MakeMacro();
    const std::string file = source.Path("m.xml");
    ASSERT_TRUE(ExportMacro(source.store, id, file).ok);
    // Every line ends in CRLF except the last after </macro>. Quotes and angle brackets inside
    // attributes become entities.
    EXPECT_EQ(
        ReadFile(file),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<macro>\r\n"
        "<macroinfo macro_name=\"Combo &quot;1&quot;\" macro_type=\"1\" play_times=\"3\" delay_type=\"2\" "
        "delay_time=\"40\"/>\r\n"
        "<macroitems>\r\n"
        "<item desc=\"A\" index=\"0\" type=\"2\" value=\"65\" timestamp=\"0\"/>\r\n"
        "<item desc=\"A &lt;up&gt;\" index=\"1\" type=\"3\" value=\"65\" timestamp=\"25\"/>\r\n"
        "</macroitems>\r\n"
        "</macro>");
    const auto result = ImportMacro(target.store, file);
    ASSERT_TRUE(result.ok) << text::ToUtf8(result.problem.detail);
    EXPECT_GT(result.macroId, 0);
    // Ids are left out, so the target's own id sequence does not matter.
    EXPECT_EQ(Macros(target.store), Macros(source.store));
    // Again: a second macro of the same name.
    ASSERT_TRUE(ImportMacro(target.store, file).ok);
    // Importing the same file again adds a second macro rather than replacing the one of the same
    // name, so the count doubles.
    EXPECT_EQ(Macros(target.store).size(), 2 * Macros(source.store).size());
}

TEST_F(MacroFiles, AFileInTheWrittenFormatImportsUnchanged) {
    const std::string file = target.Path("in.xml");
    WriteFile(
        file,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<macro>\r\n<macroinfo macro_name=\"Mine\" "
        "macro_type=\"0\" play_times=\"2\" delay_type=\"0\" delay_time=\"10\"/>\r\n<macroitems>\r\n"
        "<item desc=\"Left\" index=\"0\" type=\"4\" value=\"1\"/>\r\n"
        "<item desc=\"Left\" index=\"1\" type=\"5\" value=\"1\" timestamp=\"100\"/>\r\n</macroitems>\r\n"
        "</macro>\r\n");
    ASSERT_TRUE(ImportMacro(target.store, file).ok);
    // The first item has no timestamp and imports with delay 0; the trailing CRLF after </macro>
    // is accepted.
    EXPECT_EQ(Macros(target.store),
              (std::vector<std::wstring>{L"Mine|0|2|0|10", L"Left|0|4|1|0", L"Left|1|5|1|100"}));
}

TEST_F(MacroFiles, BadFilesAddNothing) {
    std::string tooMany = "<macro><macroinfo macro_name=\"x\"/><macroitems>";
    // i runs up to the limit inclusive, so the file holds one item more than
    // protocol::kMacroSlotsLimit.
    for (std::size_t i = 0; i <= protocol::kMacroSlotsLimit; ++i) tooMany += "<item type=\"1\" value=\"5\"/>";
    tooMany += "</macroitems></macro>";
    const std::string folder = target.Path("folder.xml");
    std::filesystem::create_directories(folder);
    const struct {
        std::string contents;  // empty: the path is a folder
        Kind problem;
        const char* detail;  // what the problem's detail names
    } cases[] = {
        {"", Kind::NotReadable, "folder.xml"},
        {"<macro><macroinfo>", Kind::NotXml, "bad.xml"},
        {"<profile/>", Kind::NotMacroFile, "bad.xml"},
        {"<macro/>", Kind::NoMacro, ""},
        {"<macro><macroinfo macro_type=\"7\"/></macro>", Kind::BadValue,
         "<macroinfo macro_type=\"7\"> (0 ... 3)"},
        {"<macro><macroinfo delay_time=\"65536\"/></macro>", Kind::BadValue, "delay_time"},
        {"<macro><macroinfo/><macroitems><item value=\"1\"/></macroitems></macro>", Kind::BadValue, "type"},
        {"<macro><macroinfo/><macroitems><item type=\"13\"/></macroitems></macro>", Kind::BadValue, "type"},
        {"<macro><macroinfo/><macroitems><item type=\"1\" timestamp=\"-1\"/></macroitems></macro>",
         Kind::BadValue, "timestamp"},
        {tooMany, Kind::TooManyEvents, "968"},
    };
    const auto before = target.Dump();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents.substr(0, 60));
        std::string path = folder;
        // An empty case keeps the folder path. Otherwise the assignment inside the call switches
        // path to bad.xml before the contents are written there.
        if (!c.contents.empty()) WriteFile(path = target.Path("bad.xml"), c.contents);
        const auto result = ImportMacro(target.store, path);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.problem.kind, c.problem);
        EXPECT_NE(text::ToUtf8(result.problem.detail).find(c.detail), std::string::npos)
            << text::ToUtf8(result.problem.detail);
    }
    EXPECT_FALSE(ImportMacro(target.store, target.Path("missing.xml")).ok);
    // A missing file fails too. Every refused file must leave all target tables as they were.
    EXPECT_EQ(target.Dump(), before);
}

TEST_F(MacroFiles, AModelHoldsAtMostThirtyTwoMacros) {
    const std::string file = target.Path("in.xml");
    WriteFile(file, "<macro><macroinfo macro_name=\"m\"/></macro>");
    // Each import of the one file adds a macro, filling the model to kMaxMacros; the next is
    // refused with the limit as its detail.
    for (int i = 0; i < kMaxMacros; ++i) ASSERT_TRUE(ImportMacro(target.store, file).ok) << i;
    const auto before = target.Dump();
    const auto result = ImportMacro(target.store, file);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.problem.kind, Kind::TooManyMacros);
    EXPECT_EQ(result.problem.detail, L"32");
    EXPECT_EQ(target.Dump(), before);
}

TEST_F(MacroFiles, AFailedExportIsReportedAndLeavesNoFile) {
    const int id = MakeMacro();
    // The hook approves every step but Write. It is cleared before any assertion, so a failing
    // check cannot leave later cases with failing writes.
    test::SetAtomicFileStepsForTesting([](test::FileStep step) { return step != test::FileStep::Write; });
    const auto result = ExportMacro(source.store, id, source.Path("m.xml"));
    test::SetAtomicFileStepsForTesting(nullptr);
    EXPECT_FALSE(result.ok);
    WriteFile(source.Path("plain"), "x");
    // A path below a regular file and an id with no macro fail as well. None of the three attempts
    // leaves m.xml behind.
    EXPECT_FALSE(ExportMacro(source.store, id, source.Path("plain") + "/m.xml").ok);
    EXPECT_FALSE(ExportMacro(source.store, id + 100, source.Path("m.xml")).ok);
    EXPECT_FALSE(std::filesystem::exists(source.Path("m.xml")));
}

TEST(MacroFileName, StaysInTheFolderWithAnOrdinaryName) {
    const struct {
        const wchar_t* name;
        const wchar_t* file;
    } cases[] = {
        {L"Combo", L"Combo-7.xml"},
        {L"../../etc/passwd", L"etcpasswd-7.xml"},
        {L"a/b\\c", L"abc-7.xml"},
        {L"..", L"macro-7.xml"},
        {L".", L"macro-7.xml"},
        {L"", L"macro-7.xml"},
        {L" .hidden. ", L"hidden-7.xml"},
        {L"x<>:\"|?*\ty", L"xy-7.xml"},
        {L"Макрос 1", L"Макрос 1-7.xml"},
        {L"0123456789012345678901234567890123456789012345678901234567890123456789",
         L"0123456789012345678901234567890123456789012345678901234567890123-7.xml"},
    };
    // Path separators, reserved characters and tabs are dropped, and spaces and dots trimmed at
    // both ends. The rest is cut to 64 characters and followed by "-", the id and ".xml"; if
    // nothing is left, "macro" is used. For example "../../etc/passwd" loses its slashes and
    // leading dots to give "etcpasswd-7.xml". Non-Latin letters stay.
    for (const auto& c : cases) EXPECT_EQ(DefaultMacroFileName(c.name, 7), c.file) << text::ToUtf8(c.name);
}

TEST_F(MacroFiles, AnExportUnderItsDefaultNameLandsInTheFolder) {
    const int id = source.store.AddMacroNamed(L"../escape");
    const std::string folder = source.Path("out");
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/" + text::ToUtf8(DefaultMacroFileName(L"../escape", 1));
    // The file must land in out/ as escape-1.xml, with nothing written one level up.
    ASSERT_TRUE(ExportMacro(source.store, id, file).ok);
    EXPECT_TRUE(std::filesystem::exists(folder + "/escape-1.xml"));
    EXPECT_FALSE(std::filesystem::exists(source.Path("escape-1.xml")));
}

}  // namespace
}  // namespace vantrel
