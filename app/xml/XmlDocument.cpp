// XmlDocument: contents
//   1. Characters, names, attributes and results entries
//   2. Escaping and references
//   3. Decoding and encoding files
//   4. Parsing into the element index
//   5. The cursor
//   6. Edits that keep the index up to date
//   7. Index inspection
#include "xml/XmlDocument.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <unordered_map>
#include <utility>

#include "file/FileIo.h"
#include "text/Utf8.h"
#include "xml/HtmlEntities.h"
#include "xml/XmlEncoding.h"

namespace vantrel {

namespace {

// ---- 1. Characters, names, attributes and results entries ----

constexpr std::wstring_view kLineBreak = L"\r\n";
// How many per-problem entries one Parse records; a hostile text could otherwise make the results many
// times larger than the text itself. Every problem still counts against well-formedness.
constexpr std::size_t kMaxParseEntries = 100;
// Longest tag name quoted in a results entry.
constexpr std::size_t kMaxQuotedName = 64;

bool IsSpace(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}
bool IsQuote(wchar_t c) {
    return c == L'"' || c == L'\'';
}

// Names are ASCII letters, '_' and ':' to start, then also digits, '-' and '.'; every character from
// U+0080 up is accepted as a name character, as XML does for most of them.
bool IsNameStart(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_' || c == L':' ||
           static_cast<std::uint32_t>(c) >= 0x80;
}
bool IsNameChar(wchar_t c) {
    return IsNameStart(c) || (c >= L'0' && c <= L'9') || c == L'-' || c == L'.';
}

bool IsXmlName(std::wstring_view name) {
    return !name.empty() && IsNameStart(name[0]) && std::all_of(name.begin(), name.end(), IsNameChar);
}

// Whether a new line begins at `at`: the start of the text or just after a line feed. A new element goes
// on a line of its own and gets a line break before it only where none is already.
bool AtLineStart(std::wstring_view text, std::size_t at) {
    return at == 0 || text[at - 1] == L'\n';
}

// An attribute-name token in a start tag runs up to one of these.
bool EndsAttributeName(wchar_t c) {
    return IsSpace(c) || IsQuote(c) || c == L'=' || c == L'/' || c == L'>' || c == L'<';
}

// Where an attribute sits in the text: its name, and its value token including any quotes.
struct AttributeSpan {
    std::size_t nameBegin = 0;
    std::size_t nameEnd = 0;
    bool hasValue = false;
    bool quoted = false;
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
};

// Finds the first attribute called `name` in text[from, limit), the part of a tag after its name. The
// scan treats quotes exactly as the parser does when it looks for the end of a tag (a quote character
// always opens a quoted stretch up to the same character), so replacing a value token or inserting at
// `limit` never changes where the tag ends. Garbage between attributes is skipped.
std::optional<AttributeSpan> FindAttribute(std::wstring_view text, std::size_t from, std::size_t limit,
                                           std::wstring_view name) {
    limit = std::min(limit, text.size());
    auto quotedEnd = [&](std::size_t open) {
        const std::size_t close = text.substr(0, limit).find(text[open], open + 1);
        return close == std::wstring_view::npos ? limit : close + 1;
    };
    std::size_t i = from;
    while (i < limit) {
        const wchar_t c = text[i];
        if (IsQuote(c)) {
            i = quotedEnd(i);
            continue;
        }
        if (EndsAttributeName(c)) {
            ++i;
            continue;
        }
        AttributeSpan span;
        span.nameBegin = i;
        while (i < limit && !EndsAttributeName(text[i])) ++i;
        span.nameEnd = i;
        std::size_t j = i;
        while (j < limit && IsSpace(text[j])) ++j;
        if (j < limit && text[j] == L'=') {
            const std::size_t afterEquals = ++j;
            while (j < limit && IsSpace(text[j])) ++j;
            span.hasValue = true;
            span.valueBegin = j;
            if (j < limit && IsQuote(text[j])) {
                span.quoted = true;
                j = quotedEnd(j);
            } else if (j > afterEquals) {
                // "name= other=..." : an empty value, so the next token stays an attribute of its own.
                span.valueBegin = j = afterEquals;
            } else {
                while (j < limit && !IsSpace(text[j]) && !IsQuote(text[j])) ++j;
            }
            span.valueEnd = j;
            i = j;
        }
        if (text.substr(span.nameBegin, span.nameEnd - span.nameBegin) == name) return span;
    }
    return std::nullopt;
}

std::wstring_view ValueOf(std::wstring_view text, const AttributeSpan& span) {
    if (!span.hasValue) return {};
    std::wstring_view value = text.substr(span.valueBegin, span.valueEnd - span.valueBegin);
    if (span.quoted) {
        value.remove_prefix(1);
        if (!value.empty() && value.back() == text[span.valueBegin]) value.remove_suffix(1);
    }
    return value;
}

// The encoding named by an XML declaration at the very start of a text; empty without one.
std::wstring DeclaredEncoding(std::wstring_view text) {
    std::size_t i = !text.empty() && text[0] == 0xFEFF ? 1 : 0;
    if (text.substr(i, 5) != L"<?xml" || i + 5 >= text.size() || !IsSpace(text[i + 5])) return {};
    const std::size_t end = text.find(L"?>", i + 5);
    if (end == std::wstring_view::npos) return {};
    const auto span = FindAttribute(text, i + 5, end, L"encoding");
    return span ? std::wstring(ValueOf(text, *span)) : std::wstring();
}

std::wstring Number(std::size_t n) {
    return std::to_wstring(n);
}

std::wstring QuotedName(std::wstring_view name) {
    return std::wstring(name.substr(0, kMaxQuotedName));
}

using ResultAttributes = std::initializer_list<std::pair<std::wstring_view, std::wstring_view>>;

void AddResult(std::wstring& results, std::wstring_view name, ResultAttributes attributes = {}) {
    results += L'<';
    results += name;
    for (const auto& [attribute, value] : attributes) {
        results += L' ';
        results += attribute;
        results += L"=\"";
        results += XmlDocument::EscapeAttribute(value);
        results += L'"';
    }
    results += L"/>";
}

// The entries of one Parse, with a cap on the per-problem ones.
class ParseLog {
public:
    explicit ParseLog(std::wstring& results) : results_(results) {}
    void Problem(std::wstring_view name, ResultAttributes attributes) {
        if (recorded_ < kMaxParseEntries) {
            AddResult(results_, name, attributes);
            ++recorded_;
        } else {
            ++omitted_;
        }
    }
    void Finish() {
        if (omitted_ > 0) AddResult(results_, L"results_omitted", {{L"count", Number(omitted_)}});
    }

private:
    std::wstring& results_;
    std::size_t recorded_ = 0;
    std::size_t omitted_ = 0;
};

// ---- 2. Escaping and references ----

std::wstring Escape(std::wstring_view text, bool attribute) {
    std::wstring out;
    out.reserve(text.size() + text.size() / 8);
    for (const wchar_t c : text) {
        switch (c) {
            case L'&':
                out += L"&amp;";
                break;
            case L'<':
                out += L"&lt;";
                break;
            case L'>':
                out += L"&gt;";
                break;
            case L'"':
                out += attribute ? L"&quot;" : L"\"";
                break;
            case L'\'':
                out += attribute ? L"&apos;" : L"'";
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

bool IsXmlChar(std::uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The character a reference (the part between '&' and ';') stands for, or 0 when it stands for none.
std::uint32_t DecodeReference(std::wstring_view ref) {
    if (ref.size() >= 2 && ref[0] == L'#') {
        const bool hex = ref[1] == L'x' || ref[1] == L'X';
        std::wstring_view digits = ref.substr(hex ? 2 : 1);
        if (digits.empty()) return 0;
        std::uint32_t value = 0;
        for (const wchar_t d : digits) {
            std::uint32_t digit;
            if (d >= L'0' && d <= L'9') {
                digit = d - L'0';
            } else if (hex && d >= L'a' && d <= L'f') {
                digit = d - L'a' + 10;
            } else if (hex && d >= L'A' && d <= L'F') {
                digit = d - L'A' + 10;
            } else {
                return 0;
            }
            value = value * (hex ? 16 : 10) + digit;
            if (value > 0x10FFFF) return 0;
        }
        return IsXmlChar(value) ? value : 0;
    }
    if (ref == L"amp") return L'&';
    if (ref == L"lt") return L'<';
    if (ref == L"gt") return L'>';
    if (ref == L"quot") return L'"';
    if (ref == L"apos") return L'\'';
    return LookupHtmlEntity(ref);
}

// Longest reference worth looking at between '&' and ';' ("&#x0010FFFF;" with some leading zeros).
constexpr std::size_t kMaxReferenceLength = 16;

// ---- 4. Parsing (helpers) ----

// The offset of the '>' that ends a document type declaration starting at `from` (just after
// "<!DOCTYPE"), skipping quoted literals and the internal subset with its comments and processing
// instructions; npos when the text ends first.
std::size_t DoctypeEnd(std::wstring_view t, std::size_t from) {
    wchar_t quote = 0;
    bool inSubset = false;
    for (std::size_t j = from; j < t.size(); ++j) {
        const wchar_t c = t[j];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (IsQuote(c)) {
            quote = c;
        } else if (inSubset) {
            if (c == L']') {
                inSubset = false;
            } else if (t.substr(j, 4) == L"<!--") {
                const std::size_t end = t.find(L"-->", j + 4);
                if (end == std::wstring_view::npos) return end;
                j = end + 2;
            } else if (t.substr(j, 2) == L"<?") {
                const std::size_t end = t.find(L"?>", j + 2);
                if (end == std::wstring_view::npos) return end;
                j = end + 1;
            }
        } else if (c == L'[') {
            inSubset = true;
        } else if (c == L'>') {
            return j;
        }
    }
    return std::wstring_view::npos;
}

}  // namespace

// ---- 2. Escaping and references (public) ----

std::wstring XmlDocument::EscapeText(std::wstring_view text) {
    return Escape(text, false);
}

std::wstring XmlDocument::EscapeAttribute(std::wstring_view text) {
    return Escape(text, true);
}

std::wstring XmlDocument::UnescapeText(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const wchar_t c = text[i];
        if (c != L'&') {
            out += c;
            ++i;
            continue;
        }
        const std::size_t semicolon = text.substr(i + 1, kMaxReferenceLength + 1).find(L';');
        const std::uint32_t decoded =
            semicolon == std::wstring_view::npos ? 0 : DecodeReference(text.substr(i + 1, semicolon));
        if (decoded == 0) {
            out += c;
            ++i;
        } else {
            out += static_cast<wchar_t>(decoded);
            i += semicolon + 2;
        }
    }
    return out;
}

// ---- Construction and text ----

XmlDocument::XmlDocument() {
    ClearIndex();
}

void XmlDocument::ClearIndex() {
    m_elements.assign(1, Element{});
    m_elements[0].length = m_text.size();
    m_syntaxErrors = 0;
    m_endsInContent = true;
    m_elementsInOrder = true;
    ResetCursor();
}

void XmlDocument::ResetCursor() {
    m_parentPos = 0;
    m_mainPos = 0;
    m_childPos = 0;
    m_nodeType = 0;
}

bool XmlDocument::SetDocText(XmlText text) {
    if (m_flags & (kReadFile | kWriteFile)) return false;
    m_text.assign(text.view());
    m_results.clear();
    m_parseResultsStart = 0;
    return Parse();
}

// ---- 3. Decoding and encoding files ----

bool XmlDocument::LoadFile(const std::string& path) {
    if (m_flags & (kReadFile | kWriteFile)) return false;
    const bool read = ReadTextFile(path, m_text, m_results, m_flags);
    m_parseResultsStart = m_results.size();
    return Parse() && read;
}

bool XmlDocument::LoadFile(std::wstring_view path) {
    return LoadFile(text::PathToBytes(path));
}

bool XmlDocument::ReadTextFile(const std::string& path, std::wstring& text, std::wstring& results,
                               std::uint32_t& flags) {
    std::string bytes;
    std::string error;
    if (!ReadFileBytes(path, kMaxFileBytes, bytes, error)) {
        text.clear();
        results.clear();
        AddResult(results, L"file_error", {{L"name", Utf8ToWide(path)}, {L"msg", Utf8ToWide(error)}});
        return false;
    }
    DecodeBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), text, results, flags);
    return true;
}

bool XmlDocument::ReadTextFile(std::wstring_view path, std::wstring& text, std::wstring& results,
                               std::uint32_t& flags) {
    return ReadTextFile(text::PathToBytes(path), text, results, flags);
}

void XmlDocument::DecodeBytes(const std::uint8_t* data, std::size_t size, std::wstring& text,
                              std::wstring& results, std::uint32_t& flags) {
    text.clear();
    results.clear();
    flags &= ~(kUtf8Preamble | kUtf16LeFile | kUtf16BeFile);
    if (!data) size = 0;

    // The encoding as the file names it: by its byte-order mark, its declaration, or detection.
    std::wstring encoding;
    std::size_t skip = 0;
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        encoding = L"UTF-8";
        skip = 3;
        flags |= kUtf8Preamble;
    } else if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        encoding = L"UTF-16LE";
        skip = 2;
        flags |= kUtf16LeFile;
    } else if (size >= 2 && data[0] == 0xFE && data[1] == 0xFF) {
        encoding = L"UTF-16BE";
        skip = 2;
        flags |= kUtf16BeFile;
    }
    if (skip > 0) {
        AddResult(results, L"bom");
    } else {
        std::wstring head;
        DecodeUtf8(data, std::min<std::size_t>(size, 1024), head);
        encoding = DeclaredEncoding(head);
        if (encoding.empty() && size > 0 && data[0] == '<') encoding = L"UTF-8";
    }

    const std::uint8_t* body = data + skip;
    const std::size_t bodySize = size - skip;
    DecodeOutcome outcome;
    std::wstring used = encoding;
    if (flags & (kUtf16LeFile | kUtf16BeFile)) {
        const bool bigEndian = (flags & kUtf16BeFile) != 0;
        outcome = DecodeUtf16(body, bodySize, bigEndian, text);
        if (bigEndian) AddResult(results, L"endian_swap");
    } else {
        bool decoded = false;
        if (encoding.empty()) {
            outcome = DecodeUtf8(body, bodySize, text);
            decoded = outcome.invalid == 0;
            AddResult(results, L"utf8_detection", {{L"encoding", decoded ? L"UTF-8" : L"ANSI"}});
            if (decoded) {
                used = L"UTF-8";
            } else {
                text.clear();
                outcome = {};
            }
        }
        if (!decoded) {
            const ResolvedEncoding resolved = ResolveEncoding(encoding);
            if (!resolved.known) used = L"ANSI";
            switch (resolved.kind) {
                case EncodingKind::Utf8:
                case EncodingKind::Utf16Le:
                case EncodingKind::Utf16Be:
                    // Without a UTF-16 mark the declaration was readable as bytes, so whatever it says
                    // the file is in a byte encoding compatible with ASCII: UTF-8 is the best reading.
                    outcome = DecodeUtf8(body, bodySize, text);
                    break;
                case EncodingKind::Iconv:
                    if (DecodeWithIconv(body, bodySize, resolved.iconvName.c_str(), text, outcome)) break;
                    used = L"ANSI";
                    [[fallthrough]];
                case EncodingKind::Windows1252:
                    DecodeWindows1252(body, bodySize, text);
                    break;
            }
        }
    }

    const std::size_t nulls = std::erase(text, L'\0');
    AddResult(results, L"converted_to", {{L"encoding", L"UTF-32"}, {L"length", Number(text.size())}});
    if (nulls > 0) AddResult(results, L"nulls_removed", {{L"count", Number(nulls)}});
    if (outcome.incompleteEnd) AddResult(results, L"truncation_error", {{L"encoding", used}});
    AddResult(results, L"read", {{L"encoding", used}, {L"length", Number(size)}});
}

namespace {

// Encodes a text; returns the name of the encoding used.
std::wstring Encode(std::wstring_view text, std::string& bytes, std::wstring& results, std::uint32_t flags) {
    bytes.clear();
    std::wstring name = DeclaredEncoding(text);
    if (name.empty()) name = L"UTF-8";
    ResolvedEncoding resolved = ResolveEncoding(name);
    if (flags & XmlDocument::kUtf16BeFile) {
        resolved.kind = EncodingKind::Utf16Be;
        name = L"UTF-16BE";
    } else if (flags & XmlDocument::kUtf16LeFile) {
        resolved.kind = EncodingKind::Utf16Le;
        name = L"UTF-16LE";
    } else if (!resolved.known) {
        name = L"ANSI";
    }
    // A mark in the middle of a file would be a character, so appending never writes one.
    const bool mark = (flags & XmlDocument::kAppendFile) == 0;
    std::size_t losses = 0;
    switch (resolved.kind) {
        case EncodingKind::Utf8:
            if (mark && (flags & XmlDocument::kUtf8Preamble)) bytes = "\xEF\xBB\xBF";
            losses = EncodeUtf8(text, bytes);
            break;
        case EncodingKind::Utf16Le:
            if (mark) bytes = "\xFF\xFE";
            losses = EncodeUtf16(text, false, bytes);
            break;
        case EncodingKind::Utf16Be:
            if (mark) bytes = "\xFE\xFF";
            losses = EncodeUtf16(text, true, bytes);
            break;
        case EncodingKind::Iconv:
            if (EncodeWithIconv(text, resolved.iconvName.c_str(), bytes, losses)) break;
            bytes.clear();
            losses = 0;
            name = L"ANSI";
            [[fallthrough]];
        case EncodingKind::Windows1252:
            losses = EncodeWindows1252(text, bytes);
            break;
    }
    AddResult(results, L"converted_from", {{L"encoding", L"UTF-32"}, {L"length", Number(text.size())}});
    if (losses > 0) AddResult(results, L"conversion_loss", {{L"encoding", name}, {L"count", Number(losses)}});
    return name;
}

}  // namespace

std::wstring XmlDocument::GetDeclaredEncoding(std::wstring_view text) {
    return DeclaredEncoding(text);
}

void XmlDocument::EncodeText(std::wstring_view text, std::string& bytes, std::wstring& results,
                             std::uint32_t flags) {
    Encode(text, bytes, results, flags);
}

bool XmlDocument::WriteTextFile(const std::string& path, std::wstring_view text, std::wstring& results,
                                std::uint32_t& flags) {
    results.clear();
    std::string bytes;
    const std::wstring encoding = Encode(text, bytes, results, flags);
    std::string error;
    if (!WriteFileBytes(path, bytes, (flags & kAppendFile) != 0, error)) {
        AddResult(results, L"file_error", {{L"name", Utf8ToWide(path)}, {L"msg", Utf8ToWide(error)}});
        return false;
    }
    AddResult(results, L"write", {{L"encoding", encoding}, {L"length", Number(bytes.size())}});
    return true;
}

bool XmlDocument::WriteTextFile(std::wstring_view path, std::wstring_view text, std::wstring& results,
                                std::uint32_t& flags) {
    return WriteTextFile(text::PathToBytes(path), text, results, flags);
}

// ---- 4. Parsing into the element index ----

int XmlDocument::AppendElement(int parent, std::size_t start) {
    const int pos = static_cast<int>(m_elements.size());
    m_elements.emplace_back();
    Element& e = m_elements.back();
    e.start = start;
    e.parent = parent;
    Element& p = m_elements[parent];
    e.prev = p.lastChild;
    if (p.lastChild) {
        m_elements[p.lastChild].next = pos;
    } else {
        p.firstChild = pos;
    }
    p.lastChild = pos;
    return pos;
}

bool XmlDocument::Parse() {
    ClearIndex();
    m_results.resize(std::min(m_parseResultsStart, m_results.size()));
    const std::wstring_view t = m_text;
    const std::size_t n = t.size();
    ParseLog log(m_results);

    // The elements whose start tag has been seen and whose end has not, innermost last, and how many of
    // them carry each name, so an end tag matching none of them is known at once (a chain of unmatched
    // end tags under deep nesting stays linear).
    struct Open {
        int pos;
        std::size_t nameLength;
    };
    std::vector<Open> open;
    std::unordered_map<std::wstring_view, std::size_t> openNames;
    auto nameOf = [&](const Open& o) { return t.substr(m_elements[o.pos].start + 1, o.nameLength); };

    auto problem = [&](std::wstring_view what, std::size_t offset) {
        ++m_syntaxErrors;
        if (!open.empty()) m_elements[open.back().pos].flags |= kIllFormedElement;
        log.Problem(what, {{L"offset", Number(offset)}});
    };
    // Ends the innermost open element at `end`; `ended` tells whether its own end tag ends it.
    auto closeInnermost = [&](std::size_t end, bool ended) {
        const Open o = open.back();
        open.pop_back();
        const auto named = openNames.find(nameOf(o));
        if (--named->second == 0) openNames.erase(named);
        Element& e = m_elements[o.pos];
        e.length = end - e.start;
        if (!ended) {
            e.flags |= kIllFormedElement | kUnendedElement;
            ++m_syntaxErrors;
            log.Problem(L"unended_start_tag",
                        {{L"tagname", QuotedName(nameOf(o))}, {L"offset", Number(e.start)}});
        }
        if ((e.flags & kIllFormedElement) && e.parent) m_elements[e.parent].flags |= kIllFormedElement;
    };
    // A construct that runs to the end of the text swallows everything after it.
    auto unterminated = [&](std::wstring_view what, std::size_t offset) {
        problem(what, offset);
        m_endsInContent = false;
    };
    // Whether the tag opened at `tag` ends with the '>' at `end`. If not, the scan resumes at `end`: a tag
    // that meets a '<' first never ended, and one that meets the end of the text swallows the rest.
    auto tagEnded = [&](std::size_t tag, std::size_t end) {
        if (end < n && t[end] == L'>') return true;
        if (end >= n) {
            unterminated(L"unterminated_tag_syntax", tag);
        } else {
            problem(L"unterminated_tag_syntax", tag);
        }
        return false;
    };
    // Where the scan goes on after a construct that holds no elements: past its terminator, which is
    // `length` characters long and found at `end`. Without one, the construct swallows the rest.
    auto skipPast = [&](std::size_t end, std::size_t length, std::wstring_view what, std::size_t start) {
        if (end == std::wstring_view::npos) {
            unterminated(what, start);
            return n;
        }
        return end + length;
    };

    std::size_t i = 0;
    while (i < n) {
        i = t.find(L'<', i);
        if (i == std::wstring_view::npos) break;
        if (i + 1 >= n) {
            problem(L"first_tag_syntax", i);
            break;
        }
        const wchar_t c = t[i + 1];
        if (c == L'?') {
            i = skipPast(t.find(L"?>", i + 2), 2, L"unterminated_tag_syntax", i);
            continue;
        }
        if (c == L'!') {
            if (t.substr(i, 4) == L"<!--") {
                i = skipPast(t.find(L"-->", i + 4), 3, L"comment_tag_syntax", i);
            } else if (t.substr(i, 9) == L"<![CDATA[") {
                i = skipPast(t.find(L"]]>", i + 9), 3, L"cdata_section_syntax", i);
            } else if (t.substr(i, 9) == L"<!DOCTYPE") {
                i = skipPast(DoctypeEnd(t, i + 9), 1, L"doctype_tag_syntax", i);
            } else {
                problem(L"exclamation_tag_syntax", i);
                i += 2;
            }
            continue;
        }
        if (c == L'/') {
            const std::size_t nameBegin = i + 2;
            if (nameBegin >= n || !IsNameStart(t[nameBegin])) {
                problem(L"first_tag_syntax", i);
                i = nameBegin;
                continue;
            }
            std::size_t nameEnd = nameBegin;
            while (nameEnd < n && IsNameChar(t[nameEnd])) ++nameEnd;
            std::size_t j = nameEnd;
            while (j < n && t[j] != L'>' && t[j] != L'<') ++j;
            if (!tagEnded(i, j)) {
                i = j;
                continue;
            }
            const std::wstring_view name = t.substr(nameBegin, nameEnd - nameBegin);
            if (!openNames.contains(name)) {
                ++m_syntaxErrors;
                if (!open.empty()) m_elements[open.back().pos].flags |= kIllFormedElement;
                log.Problem(L"lone_end_tag", {{L"tagname", QuotedName(name)}, {L"offset", Number(i)}});
            } else {
                // Elements opened inside the one this end tag closes end here without end tags.
                while (nameOf(open.back()) != name) closeInnermost(i, false);
                closeInnermost(j + 1, true);
            }
            i = j + 1;
            continue;
        }
        if (!IsNameStart(c)) {
            problem(L"first_tag_syntax", i);
            ++i;
            continue;
        }
        // A start tag ends at the first '>' outside quotes; a '<' anywhere means it never ended.
        std::size_t nameEnd = i + 1;
        while (nameEnd < n && IsNameChar(t[nameEnd])) ++nameEnd;
        std::size_t j = nameEnd;
        wchar_t quote = 0;
        for (; j < n; ++j) {
            const wchar_t d = t[j];
            if (d == L'<') break;
            if (quote) {
                if (d == quote) quote = 0;
            } else if (IsQuote(d)) {
                quote = d;
            } else if (d == L'>') {
                break;
            }
        }
        if (!tagEnded(i, j)) {
            i = j;
            continue;
        }
        const int pos = AppendElement(open.empty() ? 0 : open.back().pos, i);
        Element& e = m_elements[pos];
        e.startTagLength = j + 1 - i;
        if (t[j - 1] == L'/') {
            e.flags |= kEmptyTagElement;
            e.length = e.startTagLength;
        } else {
            open.push_back({pos, nameEnd - i - 1});
            ++openNames[t.substr(i + 1, nameEnd - i - 1)];
        }
        i = j + 1;
    }
    while (!open.empty()) closeInnermost(n, false);
    log.Finish();

    const Element& document = m_elements[0];
    if (n > 0 && document.firstChild == 0) {
        AddResult(m_results, L"no_root_element");
    } else if (document.firstChild != document.lastChild) {
        const int second = m_elements[document.firstChild].next;
        AddResult(m_results, L"root_has_sibling",
                  {{L"tagname", QuotedName(NameAt(second))}, {L"offset", Number(m_elements[second].start)}});
    }
    return IsWellFormed();
}

bool XmlDocument::IsWellFormed() const {
    const Element& document = m_elements[0];
    return m_syntaxErrors == 0 && document.firstChild != 0 && document.firstChild == document.lastChild &&
           (m_elements[document.firstChild].flags & kIllFormedElement) == 0;
}

std::wstring_view XmlDocument::NameAt(int pos) const {
    const Element& e = m_elements[pos];
    const std::size_t begin = e.start + 1;
    const std::size_t end = e.start + e.startTagLength;
    std::size_t k = begin;
    while (k < end && IsNameChar(m_text[k])) ++k;
    return std::wstring_view(m_text).substr(begin, k - begin);
}

std::size_t XmlDocument::AttributeLimit(int pos) const {
    const Element& e = m_elements[pos];
    return e.start + e.startTagLength - ((e.flags & kEmptyTagElement) ? 2 : 1);
}

// ---- 5. The cursor ----

bool XmlDocument::FindElement(XmlText name) {
    if ((m_flags & kWriteFile) || m_elements.size() <= 1) return false;
    const std::wstring_view wanted = name.view();
    int pos = m_mainPos ? m_elements[m_mainPos].next : m_elements[m_parentPos].firstChild;
    for (; pos; pos = m_elements[pos].next) {
        if (wanted.empty() || NameAt(pos) == wanted) {
            m_mainPos = pos;
            m_childPos = 0;
            m_nodeType = 1;
            return true;
        }
    }
    return false;
}

bool XmlDocument::EnterElement() {
    if (!m_mainPos || m_nodeType != 1) return false;
    m_parentPos = m_mainPos;
    m_mainPos = m_childPos;
    m_childPos = 0;
    m_nodeType = m_mainPos ? 1 : 0;
    return true;
}

bool XmlDocument::LeaveElement() {
    if (!m_parentPos) return false;
    m_childPos = m_mainPos;
    m_mainPos = m_parentPos;
    m_parentPos = m_elements[m_parentPos].parent;
    m_nodeType = 1;
    return true;
}

std::wstring XmlDocument::GetTagName() const {
    return m_mainPos && m_nodeType == 1 ? std::wstring(NameAt(m_mainPos)) : std::wstring();
}

std::wstring XmlDocument::GetAttribute(XmlText name) const {
    if (!m_mainPos || m_nodeType != 1 || name.view().empty()) return {};
    const std::size_t from = m_elements[m_mainPos].start + 1 + NameAt(m_mainPos).size();
    const auto span = FindAttribute(m_text, from, AttributeLimit(m_mainPos), name.view());
    return span ? UnescapeText(ValueOf(m_text, *span)) : std::wstring();
}

// ---- 6. Edits that keep the index up to date ----

void XmlDocument::EditText(std::size_t at, std::size_t removed, std::wstring_view inserted,
                           std::size_t shiftFrom, int grown) {
    // Unsigned arithmetic wraps, so adding the converted difference also shrinks correctly.
    const std::size_t delta = inserted.size() - removed;
    m_text.replace(at, removed, inserted);
    // While the records are in document order only the tail needs looking at; builders that add
    // elements at the end of what they have written keep it that way.
    auto first = m_elements.begin() + 1;
    if (m_elementsInOrder) {
        first = std::partition_point(first, m_elements.end(),
                                     [&](const Element& e) { return e.start < shiftFrom; });
    }
    for (auto it = first; it != m_elements.end(); ++it) {
        if (it->start >= shiftFrom) it->start += delta;
    }
    for (int p = grown;; p = m_elements[p].parent) {
        m_elements[p].length += delta;
        if (p == 0) break;
    }
}

bool XmlDocument::SetAttribute(XmlText name, XmlText value) {
    if ((m_flags & kReadFile) || !m_mainPos || m_nodeType != 1 || !IsXmlName(name.view())) return false;
    const Element& e = m_elements[m_mainPos];
    const std::size_t start = e.start;
    const std::size_t from = start + 1 + NameAt(m_mainPos).size();
    const std::size_t limit = AttributeLimit(m_mainPos);
    const std::wstring quoted = L"\"" + EscapeAttribute(value.view()) + L"\"";

    std::size_t at = limit;
    std::size_t removed = 0;
    std::wstring inserted;
    if (const auto span = FindAttribute(m_text, from, limit, name.view())) {
        if (span->hasValue) {
            at = span->valueBegin;
            removed = span->valueEnd - span->valueBegin;
            inserted = quoted;
        } else {
            at = span->nameEnd;
            inserted = L"=" + quoted;
        }
    } else {
        inserted = L" ";
        inserted += name.view();
        inserted += L"=" + quoted;
    }
    const std::size_t tagLength = e.startTagLength + inserted.size() - removed;
    EditText(at, removed, inserted, start + 1, m_mainPos);
    m_elements[m_mainPos].startTagLength = tagLength;
    return true;
}

bool XmlDocument::AddElement(XmlText name, XmlText text) {
    if ((m_flags & kReadFile) || !IsXmlName(name.view())) return false;
    // The arguments may be views into this document's own text, which the edit replaces: use them
    // only before it.
    const bool emptyTag = text.view().empty();
    const std::size_t startTagLength = emptyTag ? name.view().size() + 3 : name.view().size() + 2;
    std::wstring element = L"<";
    element += name.view();
    if (emptyTag) {
        element += L"/>";
    } else {
        element += L">" + EscapeText(text.view()) + L"</";
        element += name.view();
        element += L">";
    }

    // Where the new element goes: after `prev` (0 when it becomes the only child of `parent`). Places at
    // the end of an element without an end tag are refused: there the new element would belong to that
    // element when the text is read again, not where the cursor puts it.
    const int parent = m_parentPos;
    const int prev = m_mainPos ? m_mainPos : m_elements[parent].lastChild;
    std::wstring inserted;
    std::size_t at;
    std::size_t elementStart;
    if (prev) {
        const Element& p = m_elements[prev];
        if (p.flags & kUnendedElement) return false;
        at = p.start + p.length;
        inserted.append(kLineBreak).append(element);
        elementStart = at + kLineBreak.size();
        EditText(at, 0, inserted, at, parent);
    } else if (parent == 0) {
        if (!m_endsInContent) return false;
        at = m_text.size();
        if (!AtLineStart(m_text, at)) inserted.append(kLineBreak);
        inserted.append(element);
        elementStart = at + inserted.size() - element.size();
        EditText(at, 0, inserted, at, 0);
    } else {
        Element& p = m_elements[parent];
        if (p.flags & kEmptyTagElement) {
            // <p .../> becomes <p ...>, CR LF, the new element, CR LF, </p>.
            const std::wstring parentName(NameAt(parent));
            at = p.start + p.startTagLength - 2;
            // A tag such as <p//> must not turn into <p/>, which would still read as an empty-element tag.
            const std::wstring_view close = m_text[at - 1] == L'/' ? L" >" : L">";
            inserted.append(close).append(kLineBreak).append(element).append(kLineBreak);
            inserted.append(L"</").append(parentName).append(L">");
            elementStart = at + close.size() + kLineBreak.size();
            const std::size_t tagLength = p.startTagLength - 2 + close.size();
            EditText(at, 2, inserted, p.start + 1, parent);
            m_elements[parent].startTagLength = tagLength;
            m_elements[parent].flags &= ~kEmptyTagElement;
        } else {
            if (p.flags & kUnendedElement) return false;
            // The end tag is the last '<' of the element: an end tag holds no other.
            const std::size_t contentBegin = p.start + p.startTagLength;
            std::size_t endTag = p.start + p.length;
            while (endTag > contentBegin && m_text[endTag - 1] != L'<') --endTag;
            if (endTag == contentBegin) return false;
            at = endTag - 1;
            if (!AtLineStart(m_text, at)) inserted.append(kLineBreak);
            inserted.append(element).append(kLineBreak);
            elementStart = at + inserted.size() - element.size() - kLineBreak.size();
            EditText(at, 0, inserted, at, parent);
        }
    }

    // Shifting keeps the records' order, so only where the new one lands can break it.
    if (elementStart < m_elements.back().start) m_elementsInOrder = false;
    const int pos = static_cast<int>(m_elements.size());
    m_elements.emplace_back();
    Element& e = m_elements.back();
    e.start = elementStart;
    e.length = element.size();
    e.startTagLength = startTagLength;
    e.flags = emptyTag ? kEmptyTagElement : 0;
    e.parent = parent;
    e.prev = prev;
    Element& p = m_elements[parent];
    e.next = prev ? m_elements[prev].next : p.firstChild;
    if (prev) {
        m_elements[prev].next = pos;
    } else {
        p.firstChild = pos;
    }
    if (e.next) {
        m_elements[e.next].prev = pos;
    } else {
        p.lastChild = pos;
    }

    m_mainPos = pos;
    m_childPos = 0;
    m_nodeType = 1;
    return true;
}

// ---- 7. Index inspection ----

std::vector<XmlDocument::IndexEntry> XmlDocument::DescribeIndex() const {
    std::vector<IndexEntry> entries;
    entries.reserve(m_elements.size() - 1);
    int pos = m_elements[0].firstChild;
    // A damaged index could hold a cycle; never visit more records than there are.
    while (pos && entries.size() < m_elements.size()) {
        const Element& e = m_elements[pos];
        IndexEntry entry;
        entry.start = e.start;
        entry.startTagLength = e.startTagLength;
        entry.length = e.length;
        entry.flags = e.flags;
        entry.parentStart = e.parent ? static_cast<std::ptrdiff_t>(m_elements[e.parent].start) : -1;
        entries.push_back(entry);
        if (e.firstChild) {
            pos = e.firstChild;
            continue;
        }
        while (pos && !m_elements[pos].next) pos = m_elements[pos].parent;
        if (pos) pos = m_elements[pos].next;
    }
    return entries;
}

bool XmlDocument::CheckIndex(std::string* problem) const {
    int pos = 0;
    auto fail = [&](const char* what) {
        if (problem) *problem = std::string(what) + " (element " + std::to_string(pos) + ")";
        return false;
    };
    const std::size_t n = m_text.size();
    const int count = static_cast<int>(m_elements.size());
    if (count < 1) return fail("no document record");
    const Element& document = m_elements[0];
    if (document.length != n || document.parent || document.next || document.prev)
        return fail("document record");
    if (!document.firstChild != !document.lastChild) return fail("document children");

    std::size_t visited = 0;
    int expectedParent = 0;
    pos = document.firstChild;
    while (pos) {
        if (pos < 1 || pos >= count) return fail("link out of range");
        if (++visited >= m_elements.size()) return fail("cycle");
        const Element& e = m_elements[pos];
        if (e.parent != expectedParent) return fail("parent link");
        const Element& p = m_elements[e.parent];
        if (e.start >= n || m_text[e.start] != L'<') return fail("start offset");
        if (e.startTagLength < 3 || e.startTagLength > e.length || e.length > n - e.start)
            return fail("lengths");
        if (m_text[e.start + e.startTagLength - 1] != L'>' || NameAt(pos).empty()) return fail("start tag");
        const bool emptyTag = m_text[e.start + e.startTagLength - 2] == L'/';
        if (((e.flags & kEmptyTagElement) != 0) != emptyTag) return fail("empty-element flag");
        if (emptyTag && e.length != e.startTagLength) return fail("empty-element length");
        const std::size_t contentBegin = e.parent ? p.start + p.startTagLength : 0;
        if (e.start < contentBegin || e.start + e.length > p.start + p.length)
            return fail("outside its parent");
        if (e.prev) {
            if (e.prev < 1 || e.prev >= count) return fail("link out of range");
            const Element& before = m_elements[e.prev];
            if (before.next != pos || before.start + before.length > e.start) return fail("previous sibling");
        } else if (p.firstChild != pos) {
            return fail("first child");
        }
        if (e.next) {
            if (e.next < 1 || e.next >= count || m_elements[e.next].prev != pos) return fail("next sibling");
        } else if (p.lastChild != pos) {
            return fail("last child");
        }
        if (!e.firstChild != !e.lastChild) return fail("children");
        if (e.firstChild) {
            expectedParent = pos;
            pos = e.firstChild;
            continue;
        }
        while (pos && !m_elements[pos].next) pos = m_elements[pos].parent;
        if (pos) {
            expectedParent = m_elements[pos].parent;
            pos = m_elements[pos].next;
        }
    }
    if (visited != m_elements.size() - 1) {
        pos = 0;
        return fail("records not linked into the tree");
    }
    return true;
}

}  // namespace vantrel
