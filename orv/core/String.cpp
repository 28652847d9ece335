/*
 * Exposes the shared text library's UTF-8, wide-string, path and decimal conversions under the Orv
 * namespace, each passing its argument through and returning the library's result.
 */
#include "orv/String.h"

#include "text/Utf8.h"

namespace Orv {

CString FromUtf8(std::string_view text) {
    return vantrel::text::FromUtf8(text);
}
std::string ToUtf8(std::wstring_view text) {
    return vantrel::text::ToUtf8(text);
}
CString PathFromBytes(std::string_view bytes) {
    return vantrel::text::PathFromBytes(bytes);
}
std::string PathToBytes(std::wstring_view path) {
    return vantrel::text::PathToBytes(path);
}
long long ParseDecimal(std::wstring_view text) {
    return vantrel::text::ParseDecimal(text);
}

}  // namespace Orv
