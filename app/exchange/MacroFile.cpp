/*
 * Writes one stored macro with its events to an XML exchange file, and reads such a file back as a
 * new macro. Export copies the macro's settings onto a macroinfo element and each event onto an
 * item inside macroitems. Import loads the file and lets MacroReader check every setting and event
 * against the ranges below. Only when the whole file is sound does it ask the store to add the
 * macro with its events, bounded by kMaxMacros. DefaultMacroFileName turns a macro name into a
 * file name that stays inside the chosen folder.
 */
#include "exchange/MacroFile.h"

#include <climits>
#include <vector>

#include "exchange/ExchangeFile.h"
#include "exchange/ExchangeValues.h"
#include "protocol/MacroArea.h"

namespace vantrel {

namespace {

using Kind = ExchangeProblem::Kind;

// What the macro page offers and the mouse's macro memory can hold.
constexpr ValueRange kPlayTypeRange{0, 3};
constexpr ValueRange kPlayTimesRange{0, 255};
constexpr ValueRange kDelayTypeRange{0, 2};
constexpr ValueRange kDelayRange{0, protocol::kMaxEventDelay};
// Any type from the protocol's delay code to its XY-move code, inclusive, passes.
constexpr ValueRange kEventTypeRange{protocol::kMacroDelay, protocol::kMacroMoveXY};
// Index and value accept any int: only their form is checked, not their meaning.
constexpr ValueRange kEventIndexRange{0, INT_MAX};
constexpr ValueRange kEventValueRange{INT_MIN, INT_MAX};
// Every event takes at least one slot of the macro memory.
constexpr std::size_t kMaxEvents = protocol::kMacroSlotsLimit;
// Long enough for any name the macro page makes, short enough for any file system's name limit.
constexpr std::size_t kMaxNameCharacters = 64;

// Reads macroinfo and its items from a document already entered at the macro root. On the first
// bad value it stops, and Read returns the problem that Number recorded.
class MacroReader {
public:
    explicit MacroReader(XmlDocument& document) : document_(document) {}

    ExchangeProblem Read() {
        if (!document_.FindElement(L"macroinfo")) return {Kind::NoMacro};
        macro_.name = document_.GetAttribute(L"macro_name");
        // Missing settings are those of a new macro: played once, no fixed delay.
        if (!Number(L"macro_type", kPlayTypeRange, 0, macro_.playType) ||
            !Number(L"play_times", kPlayTimesRange, 1, macro_.playTimes) ||
            !Number(L"delay_type", kDelayTypeRange, 1, macro_.delayType) ||
            !Number(L"delay_time", kDelayRange, 0, macro_.delayTime))
            return problem_;
        // A macro without macroitems is accepted with no events.
        if (!document_.FindElement(L"macroitems")) return {};
        document_.EnterElement();
        while (document_.FindElement(L"item")) {
            // The count is checked before each item is read, so exactly kMaxEvents items pass and
            // one more fails.
            if (events_.size() == kMaxEvents) return {Kind::TooManyEvents, std::to_wstring(kMaxEvents)};
            MacroEventRecord event;
            event.text = document_.GetAttribute(L"desc");
            // A missing index defaults to the item's position; e.g. the third item without one
            // gets index 2.
            if (!Number(L"index", kEventIndexRange, static_cast<int>(events_.size()), event.index) ||
                !Number(L"type", kEventTypeRange, 0, event.type, true) ||
                !Number(L"value", kEventValueRange, 0, event.value) ||
                !Number(L"timestamp", kDelayRange, 0, event.delayTime))
                return problem_;
            events_.push_back(std::move(event));
        }
        document_.LeaveElement();
        return {};
    }

    const MacroRecord& macro() const { return macro_; }
    const std::vector<MacroEventRecord>& events() const { return events_; }

private:
    // An empty attribute counts as missing; `out` is written only when the method returns true.
    bool Number(std::wstring_view attribute, ValueRange range, int absent, int& out, bool required = false) {
        const std::wstring text = document_.GetAttribute(attribute);
        if (text.empty() && !required) {
            out = absent;
            return true;
        }
        // The tag name is read while the document still points at the element the attribute
        // belongs to (macroinfo or item), so the problem names that element.
        problem_ = CheckRange(document_.GetTagName(), attribute, text, range);
        if (problem_.kind != Kind::None) return false;
        // CheckRange reported no problem, which happens only for text ParseExchangeNumber accepts,
        // so the optional has a value.
        out = *ParseExchangeNumber(text);
        return true;
    }

    XmlDocument& document_;
    MacroRecord macro_;
    std::vector<MacroEventRecord> events_;
    ExchangeProblem problem_;
};

bool IsLeftOut(wchar_t c) {
    // Control characters, DEL and the characters reserved in file names on common systems are
    // dropped.
    return c < 0x20 || c == 0x7F || std::wstring_view(L"/\\:*?\"<>|").find(c) != std::wstring_view::npos;
}

}  // namespace

ExchangeResult ExportMacro(ConfigStore& store, int macroId, const std::string& path) {
    MacroRecord macro;
    // A missing macro fails before any file is touched.
    if (!store.GetMacro(macroId, macro)) return ExchangeResult::Failure(Kind::MacroMissing);
    std::vector<MacroEventRecord> events;
    store.ListMacroEvents(macroId, events);
    XmlDocument document;
    // Starting from the declaration text makes every exported file begin with
    // kExchangeDeclaration.
    document.SetDocText(kExchangeDeclaration);
    document.AddElement(L"macro");
    document.EnterElement();
    // macroinfo and macroitems are siblings inside macro, which is where MacroReader looks for
    // them after the root is entered.
    document.AddElement(L"macroinfo");
    document.SetAttribute(L"macro_name", macro.name);
    document.SetAttribute(L"macro_type", std::to_wstring(macro.playType));
    document.SetAttribute(L"play_times", std::to_wstring(macro.playTimes));
    document.SetAttribute(L"delay_type", std::to_wstring(macro.delayType));
    document.SetAttribute(L"delay_time", std::to_wstring(macro.delayTime));
    document.AddElement(L"macroitems");
    document.EnterElement();
    for (const MacroEventRecord& event : events) {
        document.AddElement(L"item");
        document.SetAttribute(L"desc", event.text);
        document.SetAttribute(L"index", std::to_wstring(event.index));
        document.SetAttribute(L"type", std::to_wstring(event.type));
        document.SetAttribute(L"value", std::to_wstring(event.value));
        document.SetAttribute(L"timestamp", std::to_wstring(event.delayTime));
    }
    return SaveExchangeFile(path, document);
}

ExchangeResult ImportMacro(ConfigStore& store, const std::string& path) {
    XmlDocument document;
    if (auto loaded = LoadExchangeFile(path, L"macro", Kind::NotMacroFile, document); !loaded.ok)
        return loaded;
    document.EnterElement();
    MacroReader reader(document);
    if (ExchangeProblem problem = reader.Read(); problem.kind != Kind::None)
        return ExchangeResult::Failure(std::move(problem));
    std::vector<MacroRecord> macros;
    // The count is checked here to give a clear TooManyMacros with the limit as detail; the store
    // is also handed kMaxMacros.
    if (store.ListMacros(macros) >= kMaxMacros)
        return ExchangeResult::Failure(Kind::TooManyMacros, std::to_wstring(kMaxMacros));
    const int id = store.AddMacroWithEvents(reader.macro(), reader.events(), kMaxMacros);
    // An id of 0 from the store means nothing was added.
    if (id == 0) return ExchangeResult::Failure(Kind::NotStored);
    return ExchangeResult::Success(id);
}

std::wstring DefaultMacroFileName(std::wstring_view macroName, std::uint64_t stamp) {
    std::wstring name;
    for (const wchar_t c : macroName) {
        // Leading dots and blanks are skipped, so "..hidden" becomes "hidden" and the name can
        // never be "." or "..".
        if (IsLeftOut(c) || (name.empty() && (c == L'.' || c == L' '))) continue;
        // The cap counts only the characters kept, after the left-out ones are dropped.
        if (name.size() == kMaxNameCharacters) break;
        name.push_back(c);
    }
    while (!name.empty() && (name.back() == L' ' || name.back() == L'.')) name.pop_back();
    // A name with nothing usable, such as "///", falls back to "macro", giving
    // "macro-<stamp>.xml".
    if (name.empty()) name = L"macro";
    // E.g. "A/B" with stamp 7 gives "AB-7.xml".
    return name + L"-" + std::to_wstring(stamp) + L".xml";
}

}  // namespace vantrel
