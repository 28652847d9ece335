// Parsing: which texts are well-formed, which problems are recorded, and that imperfect, huge and deeply
// nested texts are indexed without recursion, quadratic work or reading past the text.
#include <string>
#include <vector>

#include "app/xml/XmlTestSupport.h"
#include "support/ThreadClock.h"

namespace vantrel {
namespace {

// The entry names of a results text, in order: "<bom/><read .../>" gives {"bom", "read"}.
std::vector<std::wstring> ResultNames(const std::wstring& results) {
    // Each '<' starts one name, read up to the first space or '/', or to the end of the string.
    std::vector<std::wstring> names;
    for (std::size_t i = results.find(L'<'); i != std::wstring::npos; i = results.find(L'<', i + 1)) {
        std::size_t end = i + 1;
        while (end < results.size() && results[end] != L' ' && results[end] != L'/') ++end;
        names.push_back(results.substr(i + 1, end - i - 1));
    }
    return names;
}

// elements is the number of entries DescribeIndex reports, which includes elements of ill-formed
// texts.
struct ParseCase {
    const char* what;
    std::wstring text;
    bool wellFormed;
    std::vector<std::wstring> results;
    std::size_t elements;
};

TEST(XmlParse, WellFormedAndRecordedProblems) {
    // Result names are listed in the order they are recorded. A '>', ']' or quote inside a
    // comment, quoted value, CDATA, instruction or doctype subset must not end that construct
    // early. A bad construct records its problem and parsing goes on, so later problems still
    // appear. Of several extra roots only the first is recorded. A start tag cut by the end is not
    // indexed, which is why that case has no root.
    const ParseCase cases[] = {
        {"one empty root", L"<r/>", true, {}, 1},
        {"declaration, comment, doctype with internal subset, CDATA and instructions",
         L"<?xml version=\"1.0\"?>\r\n<!-- <x/> -->\r\n<!DOCTYPE r [\r\n<!ENTITY e \"a>b\">\r\n"
         L"<!-- ] > ' -->\r\n<?pi ]> ' ?>\r\n]>\r\n<r a=\"1>2\" b='\"'><![CDATA[</r><x>]]><?p <y/> "
         L"?>t</r>\r\n",
         true,
         {},
         1},
        {"doctype without subset", L"<!DOCTYPE r SYSTEM \"r>.dtd\"><r/>", true, {}, 1},
        {"empty text", L"", false, {}, 0},
        {"text only", L"  just text  ", false, {L"no_root_element"}, 0},
        {"comment only", L"<!-- only -->", false, {L"no_root_element"}, 0},
        {"two roots", L"<a/><b></b>", false, {L"root_has_sibling"}, 2},
        {"three roots record one sibling", L"<a/><b/><c/>", false, {L"root_has_sibling"}, 3},
        {"end tag of nothing", L"<r></x></r>", false, {L"lone_end_tag"}, 1},
        {"end tags are case-sensitive", L"<r></R>", false, {L"lone_end_tag", L"unended_start_tag"}, 1},
        {"child without end tag", L"<r><a></r>", false, {L"unended_start_tag"}, 2},
        {"root without end tag", L"<r>", false, {L"unended_start_tag"}, 1},
        {"crossed end tags", L"<a><b></a></b>", false, {L"unended_start_tag", L"lone_end_tag"}, 2},
        {"start tag cut by the end", L"<r a=\"1", false, {L"unterminated_tag_syntax", L"no_root_element"}, 0},
        {"'<' inside an attribute value",
         L"<r><a b=\"x<y\"/></r>",
         false,
         {L"unterminated_tag_syntax", L"unterminated_tag_syntax"},
         1},
        {"end tag cut by the end", L"<r></r", false, {L"unterminated_tag_syntax", L"unended_start_tag"}, 1},
        {"end tag cut by a tag",
         L"<r><a></a<b/></r>",
         false,
         {L"unterminated_tag_syntax", L"unended_start_tag"},
         3},
        {"space after '<'", L"<r>< a/></r>", false, {L"first_tag_syntax"}, 1},
        {"digit after '<'", L"<r><1/></r>", false, {L"first_tag_syntax"}, 1},
        {"space after '</'", L"<r></ r></r>", false, {L"first_tag_syntax"}, 1},
        {"'<' in text", L"<r>a < b</r>", false, {L"first_tag_syntax"}, 1},
        {"'<' at the very end", L"<r/><", false, {L"first_tag_syntax"}, 1},
        {"unknown '<!'", L"<r><!x></r>", false, {L"exclamation_tag_syntax"}, 1},
        {"comment without end", L"<r><!-- x </r>", false, {L"comment_tag_syntax", L"unended_start_tag"}, 1},
        {"CDATA without end",
         L"<r><![CDATA[ x </r>",
         false,
         {L"cdata_section_syntax", L"unended_start_tag"},
         1},
        {"doctype without end", L"<!DOCTYPE r [ <r/>", false, {L"doctype_tag_syntax", L"no_root_element"}, 0},
        {"instruction without end",
         L"<r><?pi ",
         false,
         {L"unterminated_tag_syntax", L"unended_start_tag"},
         1},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        XmlDocument xml;
        // SetDocText returns the same well-formedness that IsWellFormed reports afterwards.
        EXPECT_EQ(xml.SetDocText(c.text), c.wellFormed);
        EXPECT_EQ(xml.IsWellFormed(), c.wellFormed);
        EXPECT_EQ(ResultNames(xml.GetResult()), c.results) << testing::PrintToString(xml.GetResult());
        EXPECT_EQ(xml.DescribeIndex().size(), c.elements);
        std::string problem;
        // The index must pass CheckIndex for every case, ill-formed ones included.
        EXPECT_TRUE(xml.CheckIndex(&problem)) << problem;
    }
}

TEST(XmlParse, ResultsNameTheTagAndOffset) {
    XmlDocument xml;
    // Offsets count characters from the start of the text. <item> starts at 6, and <extra/> at 19,
    // right after the 19 characters of "<root><item></root>".
    xml.SetDocText(L"<root><item></root><extra/>");
    EXPECT_EQ(xml.GetResult(),
              L"<unended_start_tag tagname=\"item\" offset=\"6\"/><root_has_sibling tagname=\"extra\" "
              L"offset=\"19\"/>");
}

TEST(XmlParse, IndexRecordsOffsetsLengthsAndFlags) {
    XmlDocument xml;
    const std::wstring text = L"<r a=\"1\">\r\n<i/>\r\n<j k='2'>t</j>\r\n</r>";
    ASSERT_TRUE(xml.SetDocText(text));
    using Entry = XmlDocument::IndexEntry;
    // By the numbers, the fields are offset, start-tag length, whole length, flags and parent.
    // <i/> at 11 is 4 long both ways and is an empty tag; <j k='2'>t</j> at 17 has a 9-character
    // start tag and 14 in all. Both have parent 0, and the root's parent is -1.
    const std::vector<Entry> expected = {
        {0, 9, text.size(), 0, -1},
        {11, 4, 4, XmlDocument::kEmptyTagElement, 0},
        {17, 9, 14, 0, 0},
    };
    EXPECT_EQ(xml.DescribeIndex(), expected);
}

TEST(XmlParse, IllFormedElementsMarkTheirAncestors) {
    XmlDocument xml;
    // </c> closes nothing, so b holds a lone end tag. The ill-formed flag then spreads to a and r
    // above it but not to the sibling d.
    EXPECT_FALSE(xml.SetDocText(L"<r><a><b></c></b></a><d/></r>"));
    const auto index = xml.DescribeIndex();
    ASSERT_EQ(index.size(), 4u);
    EXPECT_TRUE(index[0].flags & XmlDocument::kIllFormedElement);   // r
    EXPECT_TRUE(index[1].flags & XmlDocument::kIllFormedElement);   // a
    EXPECT_TRUE(index[2].flags & XmlDocument::kIllFormedElement);   // b, where the lone end tag is
    EXPECT_FALSE(index[3].flags & XmlDocument::kIllFormedElement);  // d
}

TEST(XmlParse, NavigationWorksOnImperfectDocuments) {
    XmlDocument xml;
    // The text has an unended <a>, a second root and a bad '<'. Elements and attributes on both
    // sides of these faults must stay reachable.
    EXPECT_FALSE(xml.SetDocText(L"<r><a x=\"1\"><b y='2'/></r><s/>< stray</s>"));
    ASSERT_TRUE(xml.FindElement(L"r"));
    ASSERT_TRUE(xml.EnterElement());
    ASSERT_TRUE(xml.FindElement(L"a"));
    EXPECT_EQ(xml.GetAttribute(L"x"), L"1");
    ASSERT_TRUE(xml.EnterElement());
    ASSERT_TRUE(xml.FindElement(L"b"));
    EXPECT_EQ(xml.GetAttribute(L"y"), L"2");
    ASSERT_TRUE(xml.LeaveElement());
    ASSERT_TRUE(xml.LeaveElement());
    // After leaving twice, the search at the top level finds the second root s.
    EXPECT_TRUE(xml.FindElement(L"s"));
}

TEST(XmlParse, ParseAgainReplacesItsOwnResultsOnly) {
    XmlDocument xml;
    xml.SetDocText(L"<a/><b/>");
    const std::wstring once = xml.GetResult();
    // Parsing the unchanged text again must give the same results, not a second copy appended to
    // the first.
    xml.Parse();
    EXPECT_EQ(xml.GetResult(), once);
}

TEST(XmlParse, ManyProblemsRecordAHundredEntriesAndACount) {
    std::wstring text = L"<r>";
    // 1000 bad '<' characters each record first_tag_syntax. Only the first 100 are kept, followed
    // by a results_omitted entry whose count is the other 900.
    for (int k = 0; k < 1000; ++k) text += L"< ";
    text += L"</r>";
    XmlDocument xml;
    EXPECT_FALSE(xml.SetDocText(text));
    const auto names = ResultNames(xml.GetResult());
    ASSERT_EQ(names.size(), 101u);
    EXPECT_EQ(names.back(), L"results_omitted");
    EXPECT_NE(xml.GetResult().find(L"count=\"900\""), std::wstring::npos);
}

class XmlParseStress : public testing::Test {
protected:
    // Each stress text parses in about a second under the sanitizers; anything quadratic would take
    // hours.
    bool TimedParse(XmlDocument& xml, const std::wstring& text) {
        // Measures this thread's CPU time, so time spent waiting on a busy machine does not count
        // toward the 20-second bound.
        const auto start = test::ThreadCpuTime();
        const bool wellFormed = xml.SetDocText(text);
        EXPECT_LT(test::ThreadCpuTime() - start, std::chrono::seconds(20));
        std::string problem;
        // The index is checked after every stress parse, whether or not the text is well-formed.
        EXPECT_TRUE(xml.CheckIndex(&problem)) << problem;
        return wellFormed;
    }
    static std::wstring Repeat(std::wstring_view piece, int times) {
        std::wstring out;
        // Reserving once keeps building the multi-megabyte inputs linear.
        out.reserve(piece.size() * times);
        for (int k = 0; k < times; ++k) out += piece;
        return out;
    }
    // Nesting depth of the stress texts; the navigation loops below count their steps against it.
    static constexpr int kDepth = 200000;
};

TEST_F(XmlParseStress, TwoHundredThousandNestedElements) {
    XmlDocument xml;
    EXPECT_TRUE(TimedParse(xml, Repeat(L"<a>", kDepth) + Repeat(L"</a>", kDepth)));
    int depth = 0;
    while (xml.FindElement(L"a") && xml.EnterElement()) ++depth;
    EXPECT_EQ(depth, kDepth);
    // Adding a child must also work at the deepest level.
    EXPECT_TRUE(xml.AddElement(L"leaf"));
    int up = 0;
    while (xml.LeaveElement()) ++up;
    EXPECT_EQ(up, kDepth);
    std::string problem;
    EXPECT_TRUE(xml.CheckIndex(&problem)) << problem;
}

TEST_F(XmlParseStress, TwoHundredThousandUnendedElements) {
    XmlDocument xml;
    EXPECT_FALSE(TimedParse(xml, Repeat(L"<a>", kDepth)));
    // Every unended <a> still gets its own index entry.
    EXPECT_EQ(xml.DescribeIndex().size(), static_cast<std::size_t>(kDepth));
}

TEST_F(XmlParseStress, DeepNestingFollowedByManyLoneEndTags) {
    XmlDocument xml;
    // Each </b> matches none of the 200000 open elements; only the time bound and the index check
    // apply.
    EXPECT_FALSE(TimedParse(xml, Repeat(L"<a>", kDepth) + Repeat(L"</b>", kDepth)));
}

TEST_F(XmlParseStress, ManyUnterminatedConstructs) {
    XmlDocument xml;
    // Each text repeats a construct that never ends. The same xml object is reused, so every parse
    // must replace the previous index and results.
    EXPECT_FALSE(TimedParse(xml, Repeat(L"<a b=\"", kDepth)));
    EXPECT_FALSE(TimedParse(xml, Repeat(L"<?", kDepth)));
    EXPECT_FALSE(TimedParse(xml, Repeat(L"<!--", kDepth)));
    EXPECT_FALSE(TimedParse(xml, Repeat(L"<!DOCTYPE [", kDepth)));
    EXPECT_FALSE(TimedParse(xml, Repeat(L"</", kDepth)));
    EXPECT_FALSE(TimedParse(xml, Repeat(L"<!", kDepth)));
}

TEST_F(XmlParseStress, HugeAttributeValue) {
    // 8u << 20 is 8 Mi characters.
    const std::wstring value(8u << 20, L'v');
    XmlDocument xml;
    EXPECT_TRUE(TimedParse(xml, L"<r a=\"" + value + L"\"/>"));
    ASSERT_TRUE(xml.FindElement(L"r"));
    EXPECT_EQ(xml.GetAttribute(L"a"), value);
    EXPECT_TRUE(xml.SetAttribute(L"a", L"small"));
    // Setting the attribute rewrites the document text, so the huge value is gone from it.
    EXPECT_EQ(xml.GetDocText(), L"<r a=\"small\"/>");

    // Without the closing quote the start tag is unterminated and is not indexed, so no element is
    // found.
    EXPECT_FALSE(TimedParse(xml, L"<r a=\"" + value));
    EXPECT_FALSE(xml.FindElement());
}

}  // namespace
}  // namespace vantrel
