#include "exchange/ExchangeFile.h"

#include "text/Utf8.h"

namespace vantrel {

ExchangeResult LoadExchangeFile(const std::string& path, std::wstring_view root, std::wstring_view kind,
                                XmlDocument& document) {
    std::wstring text;
    std::wstring results;
    std::uint32_t flags = 0;
    const std::wstring shown = text::FromUtf8(path);
    if (!XmlDocument::ReadTextFile(path, text, results, flags))
        return ExchangeResult::Failure(L"The file \"" + shown + L"\" cannot be read.");
    if (!document.SetDocText(text))
        return ExchangeResult::Failure(L"The file \"" + shown + L"\" is not a well-formed XML file.");
    document.SetDocFlags(flags);
    if (!document.FindElement(root))
        return ExchangeResult::Failure(L"The file \"" + shown + L"\" is not a " + std::wstring(kind) +
                                       L" file.");
    return ExchangeResult::Success();
}

ExchangeResult SaveExchangeFile(const std::string& path, const XmlDocument& document) {
    std::wstring results;
    std::uint32_t flags = 0;
    if (!XmlDocument::WriteTextFile(path, document.GetDocText(), results, flags))
        return ExchangeResult::Failure(L"The file \"" + text::FromUtf8(path) + L"\" cannot be written.");
    return ExchangeResult::Success();
}

}  // namespace vantrel
