#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "orv/Export.h"
#include "orv/String.h"

namespace Orv {

// One argument of Format, captured with its type so that a format that does not match its arguments
// prints something harmless instead of reading the wrong thing off the stack.
class ORV_API FormatArg {
public:
    enum class Kind { None, Signed, Unsigned, Real, Text, Pointer };

    FormatArg() = default;
    template <class T>
    requires(std::is_integral_v<T>&& std::is_signed_v<T>) FormatArg(T v) : kind_(Kind::Signed), signed_(v) {}
    template <class T>
    requires(std::is_integral_v<T>&& std::is_unsigned_v<T>) FormatArg(T v)
        : kind_(Kind::Unsigned), unsigned_(v) {}
    FormatArg(double v) : kind_(Kind::Real), real_(v) {}
    FormatArg(const wchar_t* v) : kind_(Kind::Text), text_(v ? std::wstring_view(v) : std::wstring_view()) {}
    FormatArg(std::wstring_view v) : kind_(Kind::Text), text_(v) {}
    FormatArg(const CString& v) : kind_(Kind::Text), text_(v) {}
    FormatArg(const void* v) : kind_(Kind::Pointer), pointer_(v) {}

    Kind kind() const { return kind_; }
    long long AsSigned() const;
    unsigned long long AsUnsigned() const;
    double AsReal() const;
    std::wstring_view text() const { return text_; }
    const void* pointer() const { return pointer_; }

private:
    Kind kind_ = Kind::None;
    long long signed_ = 0;
    unsigned long long unsigned_ = 0;
    double real_ = 0;
    std::wstring_view text_;
    const void* pointer_ = nullptr;
};

ORV_API CString FormatArgs(std::wstring_view format, const FormatArg* args, std::size_t count);

// printf-style formatting of the system's format strings as written: "%s: v%s", "%04X", "%d".
// %s takes a wide string; flags, width and precision work as in printf; length modifiers are accepted
// and ignored because the argument types are known. Missing arguments print nothing.
template <class... Args>
CString Format(std::wstring_view format, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg()};
    return FormatArgs(format, list, sizeof...(Args));
}

}  // namespace Orv
