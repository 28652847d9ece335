// Edits: the exact text AddElement and SetAttribute write, and that the index they update in place always
// equals a fresh parse of the edited text.
#include <random>
#include <string>
#include <vector>

#include "app/xml/XmlTestSupport.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

using test::ReadFile;
using test::TempDir;

// The declaration already ends its line with CRLF.
constexpr const wchar_t* kDeclaration = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// The edited document's index must be consistent and equal to a fresh parse of its text.
void ExpectIndexMatchesFreshParse(const XmlDocument& xml) {
    std::string problem;
    // CheckIndex tests the edited index for inner consistency and writes the reason into problem.
    EXPECT_TRUE(xml.CheckIndex(&problem)) << problem;
    XmlDocument fresh;
    // The edited document's well-formed state must match what a fresh parse of its text reports.
    EXPECT_EQ(fresh.SetDocText(xml.GetDocText()), xml.IsWellFormed());
    // On a mismatch, the message shows the text so that the difference can be traced.
    EXPECT_EQ(xml.DescribeIndex(), fresh.DescribeIndex()) << testing::PrintToString(xml.GetDocText());
}

TEST(XmlEdit, WriterPatternBuildsTheExchangeLayout) {
    XmlDocument xml;
    // A declaration alone is not a full document, yet AddElement still works on that text.
    EXPECT_FALSE(xml.SetDocText(kDeclaration));  // no root element yet
    // Each AddElement leaves the cursor on the new element, so the SetAttribute calls that follow
    // write to it and the next AddElement goes after it.
    ASSERT_TRUE(xml.AddElement(L"macro"));
    ASSERT_TRUE(xml.EnterElement());
    ASSERT_TRUE(xml.AddElement(L"macroinfo"));
    // '&' and '"' in the value are written as &amp; and &quot;.
    ASSERT_TRUE(xml.SetAttribute(L"macro_name", L"Fire & \"Forget\""));
    ASSERT_TRUE(xml.SetAttribute(L"play_times", L"3"));
    ASSERT_TRUE(xml.AddElement(L"macroitems"));
    ASSERT_TRUE(xml.EnterElement());
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(xml.AddElement(L"item"));
        ASSERT_TRUE(xml.SetAttribute(L"index", std::to_wstring(k)));
    }
    ASSERT_TRUE(xml.LeaveElement());
    // No line break follows the closing </macro>.
    EXPECT_EQ(xml.GetDocText(),
              L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              L"<macro>\r\n"
              L"<macroinfo macro_name=\"Fire &amp; &quot;Forget&quot;\" play_times=\"3\"/>\r\n"
              L"<macroitems>\r\n"
              L"<item index=\"0\"/>\r\n"
              L"<item index=\"1\"/>\r\n"
              L"</macroitems>\r\n"
              L"</macro>");
    EXPECT_TRUE(xml.IsWellFormed());
    ExpectIndexMatchesFreshParse(xml);

    // Written as UTF-8 without a mark, and read back to the same values.
    TempDir dir;
    std::wstring results;
    std::uint32_t flags = xml.GetDocFlags();
    ASSERT_TRUE(XmlDocument::WriteTextFile(dir / "m.xml", xml.GetDocText(), results, flags));
    EXPECT_EQ(ReadFile(dir / "m.xml").substr(0, 5), "<?xml");
    XmlDocument back;
    ASSERT_TRUE(back.LoadFile(dir / "m.xml"));
    ASSERT_TRUE(back.FindElement(L"macro") && back.EnterElement() && back.FindElement(L"macroinfo"));
    // Reading the file back decodes the escaped value to the original text.
    EXPECT_EQ(back.GetAttribute(L"macro_name"), L"Fire & \"Forget\"");
}

// Each case gives the text before, the cursor steps, the new element's name and text, and the
// exact text after.
struct AddCase {
    const char* what;
    std::wstring before;
    std::vector<const wchar_t*> path;  // elements to find, entering all but the last; "+" enters the last
    const wchar_t* name;
    const wchar_t* text;
    std::wstring after;
};

TEST(XmlEdit, AddElementPutsTheElementOnALineOfItsOwn) {
    // When the cursor is on a child, the element goes right after it. When it has entered a parent
    // with no child selected, the element becomes the last child. At document level it goes at the
    // end. A self-closing tag is opened into start and end tags. A CRLF is added before the
    // element only if the text there does not already end a line, and before an end tag that
    // follows it. In element text, '<', '>' and '&' are escaped but '"' is not.
    const AddCase cases[] = {
        {"into an entered empty-element tag",
         L"<profile/>",
         {L"profile", L"+"},
         L"item",
         L"",
         L"<profile>\r\n<item/>\r\n</profile>"},
        {"into an empty tag with attributes",
         L"<p a=\"1\" />",
         {L"p", L"+"},
         L"i",
         L"",
         L"<p a=\"1\" >\r\n<i/>\r\n</p>"},
        {"into an element with an end tag and no children",
         L"<p></p>",
         {L"p", L"+"},
         L"i",
         L"",
         L"<p>\r\n<i/>\r\n</p>"},
        {"after the last child",
         L"<p>\r\n<a/>\r\n</p>",
         {L"p", L"+"},
         L"b",
         L"",
         L"<p>\r\n<a/>\r\n<b/>\r\n</p>"},
        {"after the main element, before its next sibling",
         L"<p><a/><c/></p>",
         {L"p", L"+", L"a"},
         L"b",
         L"",
         L"<p><a/>\r\n<b/><c/></p>"},
        {"with escaped text",
         L"<p/>",
         {L"p", L"+"},
         L"t",
         L"a<b>&\"c\"",
         L"<p>\r\n<t>a&lt;b&gt;&amp;\"c\"</t>\r\n</p>"},
        {"at document level after the root", L"<r/>", {}, L"s", L"", L"<r/>\r\n<s/>"},
        {"into an empty text", L"", {}, L"r", L"", L"<r/>"},
        {"after the declaration, which ends its line",
         kDeclaration,
         {},
         L"r",
         L"",
         std::wstring(kDeclaration) + L"<r/>"},
        {"after a declaration without line break",
         L"<?xml version=\"1.0\"?>",
         {},
         L"r",
         L"",
         L"<?xml version=\"1.0\"?>\r\n<r/>"},
        {"into an element whose content ends a line",
         L"<p>\r\n</p>",
         {L"p", L"+"},
         L"i",
         L"",
         L"<p>\r\n<i/>\r\n</p>"},
        {"into an element with text", L"<p>t</p>", {L"p", L"+"}, L"i", L"", L"<p>t\r\n<i/>\r\n</p>"},
        {"into <p//>", L"<p//>", {L"p", L"+"}, L"i", L"", L"<p/ >\r\n<i/>\r\n</p>"},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.what);
        XmlDocument xml;
        xml.SetDocText(c.before);
        for (const wchar_t* step : c.path) {
            // "+" enters the element found by the step before it.
            if (std::wstring_view(step) == L"+") {
                ASSERT_TRUE(xml.EnterElement());
            } else {
                ASSERT_TRUE(xml.FindElement(step));
            }
        }
        ASSERT_TRUE(xml.AddElement(c.name, c.text));
        EXPECT_EQ(xml.GetDocText(), c.after);
        // The cursor ends on the new element.
        EXPECT_EQ(xml.GetTagName(), c.name);
        ExpectIndexMatchesFreshParse(xml);
    }
}

TEST(XmlEdit, AddElementRefusesBadNamesAndPlacesWithoutAnEndTag) {
    XmlDocument xml;
    xml.SetDocText(L"<r/>");
    // Names must not be empty, must not start with a digit, '-' or similar, and must not contain
    // spaces, '=', '&', quotes or markup characters. ResetPos returns the cursor to the document
    // start before each try.
    for (const wchar_t* bad : {L"", L"1a", L"a b", L"a>", L"a/", L"<a", L"a\"", L"-a", L"a=b", L"a&b"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(bad)));
        EXPECT_FALSE(xml.AddElement(bad));
        // FindElement selects <r> first, so a refusal here comes from the attribute name, not from
        // a missing element.
        EXPECT_FALSE(xml.FindElement() && xml.SetAttribute(bad, L"v"));
        xml.ResetPos();
    }
    EXPECT_EQ(xml.GetDocText(), L"<r/>");
    // Prefixes, underscores, hyphens, dots and non-ASCII letters are accepted.
    EXPECT_TRUE(xml.AddElement(L"ns:a_b-c.d\u00E9"));

    // In "<r><a>" the end of <a> is also the end of <r>: a new element there would belong to <a> when
    // read again, so neither place is offered.
    XmlDocument unended;
    unended.SetDocText(L"<r><a>");
    ASSERT_TRUE(unended.FindElement(L"r"));
    EXPECT_FALSE(unended.AddElement(L"x"));
    ASSERT_TRUE(unended.EnterElement());
    EXPECT_FALSE(unended.AddElement(L"x"));
    ASSERT_TRUE(unended.FindElement(L"a"));
    EXPECT_FALSE(unended.AddElement(L"x"));
    ASSERT_TRUE(unended.EnterElement());
    EXPECT_FALSE(unended.AddElement(L"x"));
    EXPECT_EQ(unended.GetDocText(), L"<r><a>");

    // After an unterminated comment, text added at the end would be inside the comment.
    XmlDocument comment;
    comment.SetDocText(L"<!-- open");
    EXPECT_FALSE(comment.AddElement(L"x"));
}

TEST(XmlEdit, AddElementWorksBesideProblemsThatDoNotTouchThePlace) {
    XmlDocument xml;
    // The place after </r> is sound even though <a> inside it is never closed.
    xml.SetDocText(L"<r><a></r>");  // <a> has no end tag but <r> has
    ASSERT_TRUE(xml.FindElement(L"r"));
    ASSERT_TRUE(xml.AddElement(L"s"));
    EXPECT_EQ(xml.GetDocText(), L"<r><a></r>\r\n<s/>");
    ExpectIndexMatchesFreshParse(xml);
}

// name selects the attribute on <r>; a null value is written as an empty one.
struct SetCase {
    const char* what;
    std::wstring before;
    const wchar_t* name;
    const wchar_t* value;
    std::wstring after;
};

TEST(XmlEdit, SetAttributeReplacesOrAppends) {
    // A new attribute goes before "/>" or ">", with one space added in front of it, even where a
    // space is already there. A replaced value is always written in double quotes, whatever
    // quoting it had before. A bare name or an empty '=' gets its value filled in place, and all
    // five special characters are escaped.
    const SetCase cases[] = {
        {"append to an empty tag", L"<r/>", L"a", L"1", L"<r a=\"1\"/>"},
        {"append to a start tag", L"<r>t</r>", L"a", L"1", L"<r a=\"1\">t</r>"},
        {"append after others", L"<r x='0' />", L"a", L"1", L"<r x='0'  a=\"1\"/>"},
        {"replace a quoted value", L"<r a=\"old\" b=\"2\"/>", L"a", L"new", L"<r a=\"new\" b=\"2\"/>"},
        {"replace a single-quoted value", L"<r a='old'/>", L"a", L"n", L"<r a=\"n\"/>"},
        {"replace an unquoted value", L"<r a=old>t</r>", L"a", L"n", L"<r a=\"n\">t</r>"},
        {"give a bare name a value", L"<r a b=\"2\"/>", L"a", L"1", L"<r a=\"1\" b=\"2\"/>"},
        {"fill an empty '='", L"<r a= b=\"2\"/>", L"a", L"1", L"<r a=\"1\" b=\"2\"/>"},
        {"escape quotes and markup", L"<r/>", L"a", L"\"'<>&", L"<r a=\"&quot;&apos;&lt;&gt;&amp;\"/>"},
        {"empty value", L"<r a=\"x\"/>", L"a", L"", L"<r a=\"\"/>"},
        {"null value is empty", L"<r/>", L"a", nullptr, L"<r a=\"\"/>"},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.what);
        XmlDocument xml;
        xml.SetDocText(c.before);
        ASSERT_TRUE(xml.FindElement(L"r"));
        ASSERT_TRUE(xml.SetAttribute(c.name, c.value));
        EXPECT_EQ(xml.GetDocText(), c.after);
        // A null value reads back as an empty string.
        EXPECT_EQ(xml.GetAttribute(c.name), c.value ? c.value : L"");
        ExpectIndexMatchesFreshParse(xml);
    }
}

TEST(XmlEdit, SetAttributeValueWithQuoteReadsBackTheOriginal) {
    XmlDocument xml;
    xml.SetDocText(L"<profileinfo/>");
    ASSERT_TRUE(xml.FindElement(L"profileinfo"));
    ASSERT_TRUE(xml.SetAttribute(L"name", L"say \"hi\""));
    // The text holds the escaped form, while GetAttribute returns the original quotes.
    EXPECT_NE(xml.GetDocText().find(L"&quot;hi&quot;"), std::wstring::npos);
    EXPECT_EQ(xml.GetAttribute(L"name"), L"say \"hi\"");
}

TEST(XmlEdit, SetAttributeNeedsAMainElement) {
    XmlDocument xml;
    xml.SetDocText(L"<r><a/></r>");
    // SetAttribute needs a selected element: there is none at the document start, and none just
    // after entering, so both calls fail and the text is unchanged.
    EXPECT_FALSE(xml.SetAttribute(L"a", L"1"));
    ASSERT_TRUE(xml.FindElement(L"r"));
    ASSERT_TRUE(xml.EnterElement());
    EXPECT_FALSE(xml.SetAttribute(L"a", L"1"));  // entered, no child found yet
    EXPECT_EQ(xml.GetDocText(), L"<r><a/></r>");
}

// Builds random documents with the writer pattern and random edits anywhere in the tree, and checks
// after every edit that the incrementally updated index equals a fresh parse of the same text.
TEST(XmlEdit, RandomEditsKeepTheIndexEqualToAFreshParse) {
    // A fixed seed gives the same sequence on every run, so a failing round can be repeated from
    // its traced number.
    std::mt19937 random(20260101);
    const wchar_t* const names[] = {L"a", L"item", L"DPI1", L"x:y", L"long_name-with.dots"};
    const wchar_t* const values[] = {
        L"", L"1", L"a\"b", L"<&>", L"\u00E9\U0001D11E", L"a much longer value here"};
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        XmlDocument xml;
        // The rounds cycle through four starting texts: a declaration only, an empty root, mixed
        // content with CRLF, and a comment before an element holding <p//>.
        const int start = round % 4;
        xml.SetDocText(start == 0   ? std::wstring(kDeclaration)
                       : start == 1 ? std::wstring(L"<r/>")
                       : start == 2 ? std::wstring(L"<r a='1'>\r\n<b>t</b>\r\n<c/>\r\n</r>")
                                    : std::wstring(L"<!-- c --><r><p//><q></q></r>"));
        for (int step = 0; step < 60; ++step) {
            // Move the cursor somewhere at random.
            xml.ResetPos();
            // Up to 11 random finds, enters and leaves; failed moves are ignored, so the cursor
            // can end anywhere reachable, including document level.
            const int moves = static_cast<int>(random() % 12);
            for (int m = 0; m < moves; ++m) {
                switch (random() % 3) {
                    case 0:
                        xml.FindElement();
                        break;
                    case 1:
                        xml.EnterElement();
                        break;
                    default:
                        xml.LeaveElement();
                        break;
                }
            }
            const wchar_t* name = names[random() % std::size(names)];
            const wchar_t* value = values[random() % std::size(values)];
            bool edited;
            if (random() % 2) {
                // One add in three gives the new element text.
                edited = xml.AddElement(name, random() % 3 == 0 ? value : L"");
            } else {
                edited = xml.SetAttribute(name, value);
                if (edited) {
                    EXPECT_EQ(xml.GetAttribute(name), value);
                }
            }
            // A refused edit should change nothing, so only successful edits are re-parsed.
            if (edited) {
                ExpectIndexMatchesFreshParse(xml);
            }
            // Stops at the first failure, so that messages from a broken index do not pile up over
            // the later steps.
            if (HasFailure()) return;
        }
    }
}

TEST(XmlEdit, BuildingThousandsOfElementsStaysFast) {
    XmlDocument xml;
    xml.SetDocText(kDeclaration);
    ASSERT_TRUE(xml.AddElement(L"profile"));
    ASSERT_TRUE(xml.EnterElement());
    // Each item gets two attributes; SetAttribute works on the item AddElement has just selected.
    for (int k = 0; k < 5000; ++k) {
        ASSERT_TRUE(xml.AddElement(L"item"));
        ASSERT_TRUE(xml.SetAttribute(L"key_code", std::to_wstring(k)));
        ASSERT_TRUE(xml.SetAttribute(L"macro_desc", L"text"));
    }
    // 5001 is the profile plus its 5000 items, one index entry per element.
    EXPECT_EQ(xml.DescribeIndex().size(), 5001u);
    ExpectIndexMatchesFreshParse(xml);
}

}  // namespace
}  // namespace vantrel
