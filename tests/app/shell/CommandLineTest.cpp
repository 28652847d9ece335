/*
 * One table-driven test feeds argument lists, without the program name, to ParseCommandLine. It
 * checks the kind each list produces and the fields that kind fills in. The same three Case fields
 * are read differently for each kind. It then checks that the usage text is a single line and that
 * the help text names every command and option.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/CommandLine.h"

namespace vantrel {
namespace {

using Kind = CommandLine::Kind;

TEST(CommandLine, EachArgumentListMeansOneThing) {
    struct Case {
        std::vector<std::string> arguments;
        Kind kind;
        // Exchange: the verb, the file and the macro name; Window: "autorun" and the tour folder.
        std::string first{};
        std::string second{};
        std::wstring name{};
    };
    // Read off the table: an unknown option such as "--launcher-option" is ignored, "-h" anywhere
    // gives Help, after a verb "--help" is just a path, and verbs are matched case-sensitively.
    const Case cases[] = {
        {{}, Kind::Window},
        {{"-autorun"}, Kind::Window, "autorun"},
        {{"--tour", "/tmp/t"}, Kind::Window, "", "/tmp/t"},
        {{"-autorun", "--tour", "t", "--launcher-option"}, Kind::Window, "autorun", "t"},
        {{"--help"}, Kind::Help},
        {{"-autorun", "-h"}, Kind::Help},
        {{"export-profile", "a b.xml"}, Kind::Exchange, "export-profile", "a b.xml"},
        {{"import-profile", "/x.xml"}, Kind::Exchange, "import-profile", "/x.xml"},
        {{"export-macro", "Burst 1", "m.xml"}, Kind::Exchange, "export-macro", "m.xml", L"Burst 1"},
        {{"export-macro", "\xC3\xA9t\xC3\xA9", "m.xml"},
         Kind::Exchange,
         "export-macro",
         "m.xml",
         L"\u00e9t\u00e9"},
        {{"import-macro", "--help"}, Kind::Exchange, "import-macro", "--help"},  // a file of that name
        // Wrong: unknown commands, arguments missing or too many, a command after options.
        {{"frobnicate"}, Kind::Wrong},
        {{"export-profile"}, Kind::Wrong},
        {{"export-profile", "a", "b"}, Kind::Wrong},
        {{"export-macro", "name"}, Kind::Wrong},
        {{"export-macro", "", "m.xml"}, Kind::Wrong},
        {{"import-macro", ""}, Kind::Wrong},
        {{"--tour"}, Kind::Wrong},
        {{"-autorun", "import-profile", "x"}, Kind::Wrong},
        {{"Export-Profile", "x"}, Kind::Wrong},
    };
    for (const Case& c : cases) {
        // Brackets around each argument make empty and spaced arguments visible in the trace, e.g.
        // [export-macro][][m.xml].
        std::string shown;
        for (const std::string& a : c.arguments) shown += "[" + a + "]";
        SCOPED_TRACE(shown);
        const CommandLine line = ParseCommandLine(c.arguments);
        // Checking the fields of the wrong kind would mean nothing, so a kind mismatch ends the
        // whole test here.
        ASSERT_EQ(line.kind, c.kind);
        switch (c.kind) {
            case Kind::Window:
                EXPECT_EQ(line.autorun, c.first == "autorun");
                EXPECT_EQ(line.tourFolder, c.second);
                break;
            case Kind::Exchange:
                EXPECT_EQ(ExchangeVerbName(line.request.verb), c.first);
                EXPECT_EQ(line.request.path, c.second);
                EXPECT_EQ(line.request.macroName, c.name);
                break;
            // A Wrong result is only required to carry some problem text; its wording is not
            // pinned.
            case Kind::Wrong:
                EXPECT_FALSE(line.problem.empty());
                break;
            case Kind::Help:
                break;
        }
    }
    // The usage must fit on one line, because the program prints it as a single line of stderr.
    EXPECT_EQ(UsageLine().find('\n'), std::string::npos);
    for (const char* word :
         {"export-profile", "import-profile", "export-macro", "import-macro", "-autorun", "--tour FOLDER"})
        EXPECT_NE(HelpText().find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace vantrel
