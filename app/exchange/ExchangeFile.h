#pragma once

#include <string>
#include <string_view>

#include "exchange/ExchangeResult.h"
#include "xml/XmlDocument.h"

namespace vantrel {

// The line every exchange file starts with.
inline constexpr std::wstring_view kExchangeDeclaration = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// Reads a file into `document` and moves to its root element, which must be named `root`. A file that
// cannot be read or is not well-formed XML fails as such; one with another root fails as `notThisKind`.
ExchangeResult LoadExchangeFile(const std::string& path, std::wstring_view root,
                                ExchangeProblem::Kind notThisKind, XmlDocument& document);

// Writes the document's text as UTF-8; the target is replaced only by a complete file.
ExchangeResult SaveExchangeFile(const std::string& path, const XmlDocument& document);

}  // namespace vantrel
