// The cursor: finding, entering and leaving elements, reading attributes, and the document flags.
#include <string>

#include "app/xml/XmlTestSupport.h"

namespace vantrel {
namespace {

constexpr const wchar_t* kMacroFile =
    L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    L"<macro>\r\n"
    L"<macroinfo macro_name=\"a&amp;b\" macro_type=\"1\"/>\r\n"
    L"<macroitems>\r\n"
    L"<item desc=\"A\" index=\"0\"/>\r\n"
    L"<other/>\r\n"
    L"<item desc=\"B\" index=\"1\"/>\r\n"
    L"<Item desc=\"not an item\"/>\r\n"
    L"<item desc=\"C\" index=\"2\"/>\r\n"
    L"</macroitems>\r\n"
    L"</macro>\r\n";

// FindElement moves to the next sibling with that exact name; <other/> and <Item> are skipped,
// which gives "ABC".
TEST(XmlCursor, RepeatedFindWalksAllSiblingsOfThatNameThenFails) {
    XmlDocument xml;
    ASSERT_TRUE(xml.SetDocText(kMacroFile));
    ASSERT_TRUE(xml.FindElement(L"macro"));
    ASSERT_TRUE(xml.EnterElement());
    ASSERT_TRUE(xml.FindElement(L"macroitems"));
    ASSERT_TRUE(xml.EnterElement());
    std::wstring seen;
    while (xml.FindElement(L"item")) seen += xml.GetAttribute(L"desc");
    EXPECT_EQ(seen, L"ABC");
    // The failed search left the cursor on the last item.
    EXPECT_EQ(xml.GetAttribute(L"index"), L"2");
}

// Once macroitems is found, macroinfo lies behind the cursor and item lies one level down, so both
// searches fail.
TEST(XmlCursor, SearchOnlyLooksForwardAtTheCurrentLevel) {
    XmlDocument xml;
    ASSERT_TRUE(xml.SetDocText(kMacroFile));
    ASSERT_TRUE(xml.FindElement(L"macro"));
    ASSERT_TRUE(xml.EnterElement());
    ASSERT_TRUE(xml.FindElement(L"macroitems"));
    EXPECT_FALSE(xml.FindElement(L"macroinfo"));  // comes before: not seen
    EXPECT_FALSE(xml.FindElement(L"item"));       // a grandchild: not at this level
    EXPECT_EQ(xml.GetTagName(), L"macroitems");
}

// No argument and an empty name both match any tag: the first call finds the root, and the loop
// lists the two children of macro.
TEST(XmlCursor, EmptyNameFindsAnyElement) {
    XmlDocument xml;
    ASSERT_TRUE(xml.SetDocText(kMacroFile));
    ASSERT_TRUE(xml.FindElement());
    ASSERT_TRUE(xml.EnterElement());
    std::wstring names;
    while (xml.FindElement(L"")) names += xml.GetTagName() + L",";
    EXPECT_EQ(names, L"macroinfo,macroitems,");
}

// The cursor keeps its place on each level. Leaving from <other> and entering again returns to
// <other>, not to the first child, so the next item found is B.
TEST(XmlCursor, LeaveReturnsToTheParentAndEnterGoesBackToTheChild) {
    XmlDocument xml;
    ASSERT_TRUE(xml.SetDocText(kMacroFile));
    EXPECT_FALSE(xml.LeaveElement());  // at document level
    EXPECT_FALSE(xml.EnterElement());  // no main element yet
    ASSERT_TRUE(xml.FindElement(L"macro"));
    ASSERT_TRUE(xml.EnterElement());
    ASSERT_TRUE(xml.FindElement(L"macroitems"));
    ASSERT_TRUE(xml.EnterElement());
    ASSERT_TRUE(xml.FindElement(L"other"));
    ASSERT_TRUE(xml.LeaveElement());
    EXPECT_EQ(xml.GetTagName(), L"macroitems");
    ASSERT_TRUE(xml.EnterElement());
    EXPECT_EQ(xml.GetTagName(), L"other");  // the child position comes back
    ASSERT_TRUE(xml.FindElement(L"item"));
    EXPECT_EQ(xml.GetAttribute(L"desc"), L"B");
    ASSERT_TRUE(xml.LeaveElement());
    ASSERT_TRUE(xml.LeaveElement());
    EXPECT_EQ(xml.GetTagName(), L"macro");
    // At the root level there is no parent to leave to.
    EXPECT_FALSE(xml.LeaveElement());
}

// A failed search does not move past the current element, so macroitems can still be found after
// it.
TEST(XmlCursor, FailedFindLeavesTheCursorWhereItWas) {
    XmlDocument xml;
    ASSERT_TRUE(xml.SetDocText(kMacroFile));
    ASSERT_TRUE(xml.FindElement(L"macro"));
    ASSERT_TRUE(xml.EnterElement());
    ASSERT_TRUE(xml.FindElement(L"macroinfo"));
    EXPECT_FALSE(xml.FindElement(L"nothing"));
    EXPECT_EQ(xml.GetAttribute(L"macro_type"), L"1");
    ASSERT_TRUE(xml.FindElement(L"macroitems"));
}

TEST(XmlCursor, DocumentWithoutElementsFindsNothing) {
    // Text with no elements, or with only a comment or a processing instruction, gives false or
    // empty results instead of errors.
    for (const wchar_t* text : {L"", L"plain", L"<!-- c -->", L"<?pi?>"}) {
        XmlDocument xml;
        xml.SetDocText(text);
        EXPECT_FALSE(xml.FindElement());
        EXPECT_FALSE(xml.EnterElement());
        EXPECT_EQ(xml.GetAttribute(L"a"), L"");
        EXPECT_EQ(xml.GetTagName(), L"");
    }
    // A document that never received text behaves the same way.
    XmlDocument fresh;
    EXPECT_FALSE(fresh.FindElement(L"x"));
    EXPECT_EQ(fresh.GetDocText(), L"");
    EXPECT_EQ(fresh.GetResult(), L"");
}

// tag is the whole document text given to SetDocText; name may be null.
struct AttributeCase {
    const char* what;
    std::wstring tag;
    const wchar_t* name;
    std::wstring expected;
};

TEST(XmlCursor, AttributeValuesAreDecoded) {
    // The five XML entities, decimal and hex references (leading zeros allowed) and case-sensitive
    // HTML names are decoded. Unknown names, an entity without ';', references outside the code
    // point range, and 0, surrogates, FFFE or &#1; stay as written. Parsing tolerates spaces,
    // unquoted values, names without values and junk; the first of two duplicates wins, and a '>'
    // inside quotes does not end the tag.
    const AttributeCase cases[] = {
        {"plain", L"<r a=\"1\"/>", L"a", L"1"},
        {"single quotes", L"<r a='x\"y'/>", L"a", L"x\"y"},
        {"the five entities", L"<r a=\"&lt;&gt;&amp;&quot;&apos;\"/>", L"a", L"<>&\"'"},
        {"ampersand between letters", L"<r a=\"a&amp;b\"/>", L"a", L"a&b"},
        {"decimal and hex references", L"<r a=\"&#65;&#x42;&#X43;&#x1D11E;&#0065;\"/>", L"a",
         L"ABC\U0001D11EA"},
        {"HTML named entities", L"<r a=\"&eacute;&nbsp;&euro;&hearts;&Omega;\"/>", L"a",
         L"\u00E9\u00A0\u20AC\u2665\u03A9"},
        {"entity names are case-sensitive", L"<r a=\"&Eacute;&EACUTE;\"/>", L"a", L"\u00C9&EACUTE;"},
        {"unknown entity stays", L"<r a=\"&nosuch; &amp\"/>", L"a", L"&nosuch; &amp"},
        {"out-of-range references stay", L"<r a=\"&#x110000;&#1114112;&#99999999999;\"/>", L"a",
         L"&#x110000;&#1114112;&#99999999999;"},
        {"invalid references stay", L"<r a=\"&#0;&#xD800;&#x;&#;&#12a;&#xFFFE;&#1;\"/>", L"a",
         L"&#0;&#xD800;&#x;&#;&#12a;&#xFFFE;&#1;"},
        {"a lone ampersand", L"<r a=\"&\"/>", L"a", L"&"},
        {"missing attribute", L"<r a=\"1\"/>", L"b", L""},
        {"null name", L"<r a=\"1\"/>", nullptr, L""},
        {"names match exactly", L"<r ab=\"1\" A=\"2\" a=\"3\"/>", L"a", L"3"},
        {"first of duplicates", L"<r a=\"1\" a=\"2\"/>", L"a", L"1"},
        {"spaces around '='", L"<r a = \"1\" >x</r>", L"a", L"1"},
        {"unquoted value", L"<r a=1 b=2>x</r>", L"b", L"2"},
        {"name without value", L"<r checked a=\"1\"/>", L"a", L"1"},
        {"'=' without value", L"<r a= b=\"2\"/>", L"b", L"2"},
        {"garbage between attributes", L"<r \"junk\" = / a=\"1\"/>", L"a", L"1"},
        {"value spanning lines", L"<r a=\"x\r\ny\"/>", L"a", L"x\r\ny"},
        {"'>' inside a value", L"<r a=\"1>2\" b=\"3\">t</r>", L"b", L"3"},
    };
    for (const AttributeCase& c : cases) {
        SCOPED_TRACE(c.what);
        XmlDocument xml;
        xml.SetDocText(c.tag);
        ASSERT_TRUE(xml.FindElement(L"r"));
        EXPECT_EQ(xml.GetAttribute(c.name), c.expected);
    }
}

TEST(XmlCursor, WritingBitRefusesFindAndReadingBitRefusesEdits) {
    XmlDocument xml;
    ASSERT_TRUE(xml.SetDocText(L"<r a=\"1\"/>"));
    xml.SetDocFlags(XmlDocument::kWriteFile);
    // While kWriteFile is set, FindElement fails even on a matching element.
    EXPECT_FALSE(xml.FindElement(L"r"));
    // Clearing the flags makes searching work again.
    xml.SetDocFlags(0);
    ASSERT_TRUE(xml.FindElement(L"r"));
    // kReadFile refuses both kinds of edit and leaves the text unchanged.
    xml.SetDocFlags(XmlDocument::kReadFile);
    EXPECT_FALSE(xml.SetAttribute(L"a", L"2"));
    EXPECT_FALSE(xml.AddElement(L"x"));
    EXPECT_EQ(xml.GetDocText(), L"<r a=\"1\"/>");
    EXPECT_EQ(xml.GetAttribute(L"a"), L"1");  // reading still works
    xml.SetDocFlags(XmlDocument::kWriteFile);
    EXPECT_TRUE(xml.SetAttribute(L"a", L"2"));  // the writing bit does not refuse edits
}

}  // namespace
}  // namespace vantrel
