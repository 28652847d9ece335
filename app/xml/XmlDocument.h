#pragma once

// XmlDocument: the cursor-style XML reader and writer used for config.xml, the device description files
// and the profile and macro exchange files.
//
// The document is one wide text (std::wstring, one code point per wchar_t) plus an index of its elements
// built in a single iterative pass, so nesting depth never touches the call stack. A cursor walks the
// element tree; edits change the text directly and update the index in place, shifting the offsets that
// follow and growing the enclosing elements, without parsing the text again.
//
// It is not a general XML processor: no validation, no namespaces, no DTD processing. Imperfect
// documents are indexed as far as they go, so navigation still works on them.
//
// Loading, saving and parsing record what happened in a results text of small XML-like entries, for
// example <bom/><read encoding="UTF-8" length="42"/> or <root_has_sibling tagname="b" offset="10"/>.
//
// Paths are std::string, the bytes of Linux file names (which need not be UTF-8); the std::wstring_view
// overloads take a path as text::PathFromBytes carries it and give its bytes back exactly. Nothing here
// throws: every operation reports failure through its result.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// A borrowed text argument: a literal, a pointer (null reads as empty), a std::wstring or a view.
class XmlText {
public:
    XmlText(const wchar_t* text) : view_(text ? std::wstring_view(text) : std::wstring_view()) {}
    XmlText(std::wstring_view text) : view_(text) {}
    XmlText(const std::wstring& text) : view_(text) {}
    std::wstring_view view() const { return view_; }

private:
    std::wstring_view view_;
};

class XmlDocument {
public:
    // Document flags.
    static constexpr std::uint32_t kUtf16LeFile = 0x01;   // file is UTF-16LE with its byte-order mark
    static constexpr std::uint32_t kUtf8Preamble = 0x04;  // file is UTF-8 with a byte-order mark
    static constexpr std::uint32_t kReadFile = 0x10;      // bound to a file being read
    static constexpr std::uint32_t kWriteFile = 0x20;     // bound to a file being written
    static constexpr std::uint32_t kAppendFile = 0x40;    // WriteTextFile appends instead of replacing
    static constexpr std::uint32_t kUtf16BeFile = 0x80;   // file is UTF-16BE with its byte-order mark

    // Element record flags.
    static constexpr std::uint32_t kEmptyTagElement = 0x01;   // written as <name .../>
    static constexpr std::uint32_t kIllFormedElement = 0x02;  // itself or a descendant is in error
    static constexpr std::uint32_t kUnendedElement = 0x04;    // no end tag of its own

    // Files above this size are refused; exchange files are chosen by the user and may be anything.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    XmlDocument();

    // Replaces the text (null clears it), clears the results and parses. Returns whether the text is
    // well-formed; false without any change while the reading or writing bit is set.
    bool SetDocText(XmlText text);
    const std::wstring& GetDocText() const { return m_text; }
    // What the last load or SetDocText and the parse recorded.
    const std::wstring& GetResult() const { return m_results; }

    std::uint32_t GetDocFlags() const { return m_flags; }
    void SetDocFlags(std::uint32_t flags) { m_flags = flags; }

    // Reads, decodes and parses a file. True only when the file was read and is well-formed. A file
    // that cannot be read leaves the document empty. Refused while the reading or writing bit is set.
    // The encoding flags (kUtf8Preamble, kUtf16LeFile, kUtf16BeFile) are set to describe the file,
    // so writing the document back keeps its form.
    bool LoadFile(const std::string& path);
    bool LoadFile(std::wstring_view path);

    // Reads a whole file of at most kMaxFileBytes and decodes it (see DecodeBytes). False with a
    // "file_error" result when the file cannot be read; `text` is then empty.
    static bool ReadTextFile(const std::string& path, std::wstring& text, std::wstring& results,
                             std::uint32_t& flags);
    static bool ReadTextFile(std::wstring_view path, std::wstring& text, std::wstring& results,
                             std::uint32_t& flags);

    // Encodes `text` (see EncodeText) and writes it as the file's whole content, through a temporary file
    // renamed over the target so an existing file is never left half-written. With kAppendFile the bytes
    // are appended instead. True when the file was written, also when some characters could not be
    // represented (recorded as "conversion_loss").
    static bool WriteTextFile(const std::string& path, std::wstring_view text, std::wstring& results,
                              std::uint32_t& flags);
    static bool WriteTextFile(std::wstring_view path, std::wstring_view text, std::wstring& results,
                              std::uint32_t& flags);

    // Decodes the bytes of a file as ReadTextFile does: a UTF-8, UTF-16LE or UTF-16BE byte-order mark;
    // else the encoding declared by the XML declaration; else UTF-8 when the text starts with '<' or is
    // valid UTF-8; else ANSI (Windows-1252). Null characters are removed. Undecodable bytes become
    // U+FFFD. Replaces `text` and `results` (entries bom, endian_swap, utf8_detection, converted_to,
    // nulls_removed, truncation_error, read); sets the encoding flags.
    static void DecodeBytes(const std::uint8_t* data, std::size_t size, std::wstring& text,
                            std::wstring& results, std::uint32_t& flags);
    // Encodes a text as WriteTextFile does: the encoding its XML declaration names (UTF-8 without one),
    // or UTF-16 when kUtf16LeFile / kUtf16BeFile is set. A byte-order mark is written for UTF-8 only
    // with kUtf8Preamble; UTF-16 always gets one, because a UTF-16 file is recognised by its mark.
    // Replaces `bytes` and appends to `results`.
    static void EncodeText(std::wstring_view text, std::string& bytes, std::wstring& results,
                           std::uint32_t flags);
    // The encoding named by an XML declaration at the very start of a text; empty without one.
    static std::wstring GetDeclaredEncoding(std::wstring_view text);

    // Rebuilds the element index from the text, resets the cursor to document level and returns whether
    // the document is well-formed: exactly one element at document level and no syntax problem.
    // Problems are recorded as lone_end_tag, unended_start_tag, unterminated_tag_syntax,
    // first_tag_syntax, exclamation_tag_syntax, doctype_tag_syntax, comment_tag_syntax and
    // cdata_section_syntax entries (the first 100, then a results_omitted count), and the document as
    // no_root_element or root_has_sibling. An empty text records nothing.
    bool Parse();
    bool IsWellFormed() const;

    // Moves to the next sibling element (after the main position, or the first of the current level)
    // whose tag name equals `name` exactly; an empty or null name matches any element. The cursor is
    // unchanged on failure. Refused while the writing bit is set.
    bool FindElement(XmlText name = XmlText(nullptr));
    // Puts the cursor back at document level, before the first element.
    void ResetPos() { ResetCursor(); }
    // Steps into the main element: its children become the current level.
    bool EnterElement();
    // Steps out to the parent element, which becomes the main position again.
    bool LeaveElement();
    // Tag name of the main element; empty when there is none.
    std::wstring GetTagName() const;
    // Decoded value of an attribute of the main element; empty when missing.
    std::wstring GetAttribute(XmlText name) const;
    // Replaces the value of an attribute of the main element or appends the attribute to its start tag.
    // False when there is no main element, the name is not an XML name or the reading bit is set.
    bool SetAttribute(XmlText name, XmlText value);
    // Adds <name>escaped text</name> (or <name/> for empty text) on a line of its own after the main
    // element, or at the end of the current level when there is none, and makes it the main element.
    // False when the name is not an XML name, the reading bit is set, or the place is at the end of an
    // element without an end tag (where adding would change what the text means).
    bool AddElement(XmlText name, XmlText text = XmlText(nullptr));

    // The index in document order, for tests and the fuzzer: two documents with the same text and the
    // same structure describe equal.
    struct IndexEntry {
        std::size_t start = 0;
        std::size_t startTagLength = 0;
        std::size_t length = 0;
        std::uint32_t flags = 0;
        std::ptrdiff_t parentStart = -1;  // start of the parent element, -1 at document level
        bool operator==(const IndexEntry&) const = default;
    };
    std::vector<IndexEntry> DescribeIndex() const;
    // Checks the index against the text and its own links; on failure describes the first problem.
    bool CheckIndex(std::string* problem = nullptr) const;

    // Escapes & < > for element text; attribute values also get &quot; and &apos;.
    static std::wstring EscapeText(std::wstring_view text);
    static std::wstring EscapeAttribute(std::wstring_view text);
    // Decodes the five XML entities, decimal and hexadecimal character references and the HTML 4 named
    // entities. References that are unknown, invalid or out of range stay as written.
    static std::wstring UnescapeText(std::wstring_view text);

private:
    // One element. Record 0 stands for the document itself: its children are the elements at document
    // level and its length is the whole text.
    struct Element {
        std::size_t start = 0;           // offset of the start tag's '<'
        std::size_t startTagLength = 0;  // up to and including its '>'
        std::size_t length = 0;          // the whole element, end tag included
        int parent = 0;
        int next = 0;
        int prev = 0;
        int firstChild = 0;
        int lastChild = 0;
        std::uint32_t flags = 0;
    };

    std::wstring_view NameAt(int pos) const;
    // The offset just past the start tag's name and the offset of its closing '>' (or of the '/' of "/>").
    std::size_t AttributeLimit(int pos) const;
    int AppendElement(int parent, std::size_t start);
    // Replaces `removed` characters at `at` with `inserted`, shifts every element starting at or after
    // `shiftFrom`, and grows `grown` and all its ancestors by the change in length.
    void EditText(std::size_t at, std::size_t removed, std::wstring_view inserted, std::size_t shiftFrom,
                  int grown);
    void ResetCursor();
    void ClearIndex();

    std::wstring m_text;
    std::wstring m_results;
    std::size_t m_parseResultsStart = 0;  // where Parse's entries begin in m_results

    int m_parentPos = 0;
    int m_mainPos = 0;
    int m_childPos = 0;
    int m_nodeType = 0;

    std::uint32_t m_flags = 0;

    std::vector<Element> m_elements;
    std::size_t m_syntaxErrors = 0;  // problems recorded by the last Parse
    bool m_endsInContent = true;     // the last Parse ended outside any unterminated construct
    bool m_elementsInOrder = true;   // records 1.. are sorted by start offset, as Parse makes them
};

}  // namespace vantrel
