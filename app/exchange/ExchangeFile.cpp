/*
 * Connects exchange files with XmlDocument. Loading reads the file's text and flags, parses the
 * text, and moves to the root element. Each failed step is reported as its own problem kind, with
 * the path as detail. Saving writes the document's text back and reports only whether the write
 * succeeded.
 */
#include "exchange/ExchangeFile.h"

#include "text/Utf8.h"

namespace vantrel {

namespace {
using Kind = ExchangeProblem::Kind;
}  // namespace

ExchangeResult LoadExchangeFile(const std::string& path, std::wstring_view root, Kind notThisKind,
                                XmlDocument& document) {
    std::wstring text;
    std::wstring results;
    std::uint32_t flags = 0;
    // The path is converted to wide text once, for the detail of whichever failure follows.
    const std::wstring shown = text::FromUtf8(path);
    if (!XmlDocument::ReadTextFile(path, text, results, flags))
        return ExchangeResult::Failure(Kind::NotReadable, shown);
    if (!document.SetDocText(text)) return ExchangeResult::Failure(Kind::NotXml, shown);
    document.SetDocFlags(flags);
    if (!document.FindElement(root)) return ExchangeResult::Failure(notThisKind, shown);
    return ExchangeResult::Success();
}

ExchangeResult SaveExchangeFile(const std::string& path, const XmlDocument& document) {
    std::wstring results;
    std::uint32_t flags = 0;
    if (!XmlDocument::WriteTextFile(path, document.GetDocText(), results, flags))
        return ExchangeResult::Failure(Kind::NotWritten, text::FromUtf8(path));
    return ExchangeResult::Success();
}

}  // namespace vantrel
