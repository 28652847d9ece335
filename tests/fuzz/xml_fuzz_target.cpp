/*
 * Decodes each fuzzer input the way a file's bytes would be decoded, parses the text into one
 * XmlDocument, and checks that the parse result, the element index and a full cursor walk all
 * agree. It then moves the cursor to an element chosen from the input size and makes a series of
 * edits. After each edit it compares the document's index and well-formedness with a fresh parse
 * of the document's own text. All edit steps share one document and its cursor, so each step
 * starts wherever the previous one left the cursor. Check and Fail turn any disagreement into a
 * message on standard error followed by abort, which libFuzzer and the corpus replay both report
 * as a crash.
 */
#include "fuzz/xml_fuzz_target.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "xml/XmlDocument.h"

namespace {

using vantrel::XmlDocument;

// The label and the detail go out in one line before abort, so the crash report shows which check
// failed and, for index checks, what CheckIndex found.
[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "xml fuzz check failed: %s %s\n", what, detail.c_str());
    std::abort();
}

// The detail defaults to empty, so checks that have no index problem to report print only their
// label.
void Check(bool condition, const char* what, const std::string& detail = {}) {
    if (!condition) Fail(what, detail);
}

// The index must be consistent, and equal to what a fresh parse of the same text builds.
void CheckAgainstFreshParse(const XmlDocument& doc, const char* after) {
    // One buffer serves both index checks; whatever CheckIndex reports through it becomes the
    // failure detail.
    std::string problem;
    Check(doc.CheckIndex(&problem), after, problem);
    XmlDocument fresh;
    // The fresh document's well-formedness is kept so the edited document's IsWellFormed flag must
    // match what a full parse of the same text gives.
    const bool wellFormed = fresh.SetDocText(doc.GetDocText());
    Check(fresh.CheckIndex(&problem), "fresh parse index", problem);
    // The two descriptions are compared whole, so every element entry must match, not only the
    // number of entries.
    Check(doc.DescribeIndex() == fresh.DescribeIndex(), "incremental index differs from a fresh parse after",
          after);
    Check(doc.IsWellFormed() == wellFormed, "well-formedness differs from a fresh parse after", after);
}

// Visits every element depth first with the cursor alone; returns how many were visited.
std::size_t WalkAll(XmlDocument& doc) {
    // Reading these attributes at every element puts GetAttribute through each element; the values
    // are discarded.
    static const wchar_t* const kNames[] = {L"id", L"name", L"value", L"encoding", L"a"};
    std::size_t visited = 0;
    doc.ResetPos();
    // Each found element is counted and entered; when a level has no further element, LeaveElement
    // steps back out; the loop ends when LeaveElement fails at document level. For <a><b/></a><c/>
    // that visits a, b and c, a count of 3.
    for (;;) {
        if (doc.FindElement()) {
            ++visited;
            for (const wchar_t* name : kNames) doc.GetAttribute(name);
            Check(!doc.GetTagName().empty(), "found element without a name");
            // Even an empty element must be enterable, because the walk relies on LeaveElement to
            // bring it back to that element's level.
            Check(doc.EnterElement(), "cannot enter a found element");
            continue;
        }
        if (!doc.LeaveElement()) break;
    }
    return visited;
}

// A value made from the input, with every character that needs escaping.
std::wstring ValueFrom(const std::wstring& text) {
    // The fixed prefix holds a double quote, an apostrophe, both angle brackets, an ampersand and
    // a semicolon, so every edit that stores the value must escape them; at most 24 input
    // characters follow, and shorter text is appended whole.
    std::wstring value = L"q\"'<>&;";
    value += text.substr(0, 24);
    return value;
}

}  // namespace

void RunXmlFuzzInput(const std::uint8_t* data, std::size_t size) {
    std::wstring text;
    std::wstring results;
    std::uint32_t flags = 0;
    // flags comes out of this decode and is handed to the round-trip decode further down.
    XmlDocument::DecodeBytes(data, size, text, results, flags);
    // Decoding must record something in results for every input, the empty one included.
    Check(!results.empty(), "decoding recorded nothing");

    XmlDocument doc;
    // The text must be stored unchanged whether or not it parses; the return value is the parse's
    // well-formedness.
    const bool wellFormed = doc.SetDocText(text);
    Check(doc.GetDocText() == text, "SetDocText changed the text");
    Check(wellFormed == doc.IsWellFormed(), "Parse and IsWellFormed disagree");
    std::string problem;
    Check(doc.CheckIndex(&problem), "index after parse", problem);

    // The index is taken to hold one entry per element, so this size is the element count the walk
    // must reach.
    const std::size_t elements = doc.DescribeIndex().size();
    Check(WalkAll(doc) == elements, "the cursor walk missed elements");

    // A named search at document level finds the first element of that name.
    doc.ResetPos();
    // This runs only when the document has an element at top level; the search by that name must
    // land on an element with the same name.
    if (doc.FindElement()) {
        const std::wstring name = doc.GetTagName();
        // The cursor is reset again so the named search starts from the document's beginning.
        doc.ResetPos();
        Check(doc.FindElement(name) && doc.GetTagName() == name, "named search failed");
    }

    // Text the encoder writes decodes back to itself when the encoding is UTF-8.
    const std::wstring declared = XmlDocument::GetDeclaredEncoding(text);
    // Only text with no declared encoding or a declared UTF-8, and without a leading U+FEFF, must
    // survive the exact encode-and-decode round trip.
    if ((declared.empty() || declared == L"UTF-8") && (text.empty() || text[0] != 0xFEFF)) {
        std::string bytes;
        std::wstring encodeResults;
        XmlDocument::EncodeText(text, bytes, encodeResults, 0);
        std::wstring again;
        XmlDocument::DecodeBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), again,
                                 encodeResults, flags);
        Check(again == text, "UTF-8 round trip changed the text");
    }

    // Edits at a place chosen by the input: the k-th element in document order, or none.
    doc.ResetPos();
    // The multiplier spreads input sizes over 0 to elements. Example: size 10 with 3 elements
    // gives 79190 % 4 = 2. A document without elements always gives 0, which leaves the cursor at
    // document level with no element found.
    const std::size_t target = elements == 0 ? 0 : (size * 7919) % (elements + 1);
    for (std::size_t k = 0; k < target; ++k) {
        if (doc.FindElement()) {
            // Every found element except the last is entered. With target 2, the first element is
            // found and entered, and then its first child is found but not entered. When a level
            // runs out, LeaveElement steps back out; the loop stops early once the cursor cannot
            // leave any further.
            if (k + 1 < target) doc.EnterElement();
        } else if (!doc.LeaveElement()) {
            break;
        }
    }
    const std::wstring value = ValueFrom(text);
    // The checks run only when SetAttribute accepts: the value must read back exactly, and a
    // second call must replace it with the short value.
    if (doc.SetAttribute(L"a", value)) {
        CheckAgainstFreshParse(doc, "SetAttribute");
        Check(doc.GetAttribute(L"a") == value, "attribute value does not read back");
        Check(doc.SetAttribute(L"a", L"short"), "cannot replace an attribute");
        CheckAgainstFreshParse(doc, "SetAttribute replacing");
        Check(doc.GetAttribute(L"a") == L"short", "replaced value does not read back");
    }
    // AddElement gives the new element the escaped value as text, and the new element must become
    // the cursor's element.
    if (doc.AddElement(L"n", value)) {
        CheckAgainstFreshParse(doc, "AddElement with text");
        Check(doc.GetTagName() == L"n", "added element is not the main element");
        Check(doc.SetAttribute(L"id", L"7"), "cannot set an attribute of an added element");
        CheckAgainstFreshParse(doc, "SetAttribute on an added element");
    }
    // The element the cursor is on is entered and c is added inside it; LeaveElement then returns
    // to that element's level.
    if (doc.EnterElement() && doc.AddElement(L"c")) {
        CheckAgainstFreshParse(doc, "AddElement into an entered element");
        doc.LeaveElement();
    }
    // The next element at the current level is found and entered, and inner is added there.
    if (doc.FindElement() && doc.EnterElement() && doc.AddElement(L"inner")) {
        CheckAgainstFreshParse(doc, "AddElement at the end of a level");
    }
    // Every entered level is left, so top is added at document level.
    while (doc.LeaveElement()) {
    }
    if (doc.AddElement(L"top")) CheckAgainstFreshParse(doc, "AddElement after a top-level element");
    // After all the edits, a fresh cursor walk must still visit exactly as many elements as the
    // index lists.
    Check(WalkAll(doc) == doc.DescribeIndex().size(), "the cursor walk missed elements after edits");
}
