#include "orv/Format.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace Orv {

long long FormatArg::AsSigned() const {
    switch (kind_) {
        case Kind::Signed:
            return signed_;
        case Kind::Unsigned:
            return static_cast<long long>(unsigned_);
        case Kind::Real:
            // A double outside long long's range, or NaN, has no integer value; saturate instead.
            if (std::isnan(real_)) return 0;
            if (real_ >= 0x1p63) return LLONG_MAX;
            if (real_ < -0x1p63) return LLONG_MIN;
            return static_cast<long long>(real_);
        case Kind::Text:
            return ParseDecimal(text_);
        default:
            return 0;
    }
}

unsigned long long FormatArg::AsUnsigned() const {
    return kind_ == Kind::Unsigned ? unsigned_ : static_cast<unsigned long long>(AsSigned());
}

double FormatArg::AsReal() const {
    switch (kind_) {
        case Kind::Real:
            return real_;
        case Kind::Unsigned:
            return static_cast<double>(unsigned_);
        default:
            return static_cast<double>(AsSigned());
    }
}

namespace {

// Language texts are format strings a user can edit: a width or precision, written or taken from the
// arguments, never exceeds this, so a hostile one cannot allocate without bound.
constexpr int kMaxField = 4096;

struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    bool leftAlign = false;
};

void AppendNarrow(CString& out, const char* text) {
    for (; *text; ++text) out.push_back(static_cast<unsigned char>(*text));
}

// Numbers go through snprintf with a format rebuilt from the parsed conversion and the widest
// argument type, so every flag, width and precision behaves exactly as in printf.
template <class T>
void AppendNumber(CString& out, const Spec& spec, const char* length, char conversion, T value) {
    // Built by appending: GCC 12 warns falsely about concatenated temporaries here at -O3.
    std::string fmt;
    fmt.reserve(32);
    fmt.push_back('%');
    fmt.append(spec.flags);
    if (spec.width >= 0) fmt.append(std::to_string(spec.width));
    if (spec.precision >= 0) {
        fmt.push_back('.');
        fmt.append(std::to_string(spec.precision));
    }
    fmt.append(length);
    fmt.push_back(conversion);
    std::string buffer(64, '\0');
    const int needed = std::snprintf(buffer.data(), buffer.size(), fmt.c_str(), value);
    if (needed < 0) return;
    if (static_cast<std::size_t>(needed) >= buffer.size()) {
        buffer.resize(static_cast<std::size_t>(needed) + 1);
        std::snprintf(buffer.data(), buffer.size(), fmt.c_str(), value);
    }
    AppendNarrow(out, buffer.c_str());
}

void AppendPadded(CString& out, const Spec& spec, std::wstring_view text) {
    if (spec.precision >= 0 && text.size() > std::size_t(spec.precision))
        text = text.substr(0, spec.precision);
    const std::size_t pad =
        spec.width > 0 && std::size_t(spec.width) > text.size() ? spec.width - text.size() : 0;
    if (!spec.leftAlign) out.append(pad, L' ');
    out.append(text);
    if (spec.leftAlign) out.append(pad, L' ');
}

}  // namespace

CString FormatArgs(std::wstring_view format, const FormatArg* args, std::size_t count) {
    CString out;
    out.reserve(format.size() + 16);
    std::size_t next = 0;
    auto take = [&]() -> const FormatArg& {
        static const FormatArg none;
        return next < count ? args[next++] : none;
    };

    for (std::size_t i = 0; i < format.size();) {
        const wchar_t c = format[i];
        if (c != L'%') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == L'%') {
            out.push_back(L'%');
            i += 2;
            continue;
        }
        const std::size_t start = i++;
        Spec spec;
        while (i < format.size() && std::wstring_view(L"-+ #0").find(format[i]) != std::wstring_view::npos) {
            if (format[i] == L'-') spec.leftAlign = true;
            if (spec.flags.find(char(format[i])) == std::string::npos) spec.flags.push_back(char(format[i]));
            ++i;
        }
        // Written digits or '*' (the next argument); none when neither is there.
        auto readNumber = [&]() -> std::optional<long long> {
            if (i < format.size() && format[i] == L'*') {
                ++i;
                return take().AsSigned();
            }
            std::optional<long long> value;
            while (i < format.size() && format[i] >= L'0' && format[i] <= L'9') {
                value = std::min<long long>(value.value_or(0) * 10 + (format[i] - L'0'), kMaxField);
                ++i;
            }
            return value;
        };
        if (const std::optional<long long> width = readNumber()) {
            // A negative '*' width means left alignment, as in printf; its size is taken as unsigned, as
            // the most negative value has no positive counterpart.
            unsigned long long size = static_cast<unsigned long long>(*width);
            if (*width < 0) {
                spec.leftAlign = true;
                if (spec.flags.find('-') == std::string::npos) spec.flags.push_back('-');
                size = 0ull - size;
            }
            spec.width = static_cast<int>(std::min<unsigned long long>(size, kMaxField));
        }
        if (i < format.size() && format[i] == L'.') {
            ++i;
            // A lone '.' means precision 0; a negative '*' precision counts as none given, as in printf.
            const std::optional<long long> precision = readNumber();
            if (!precision)
                spec.precision = 0;
            else if (*precision >= 0)
                spec.precision = static_cast<int>(std::min<long long>(*precision, kMaxField));
        }
        while (i < format.size() && std::wstring_view(L"hlLqjzt").find(format[i]) != std::wstring_view::npos)
            ++i;
        if (i >= format.size()) {
            out.append(format.substr(start));  // an unfinished conversion is printed as written
            break;
        }
        const wchar_t conversion = format[i++];
        if (std::wstring_view(L"diuxXofFeEgGcsSp").find(conversion) != std::wstring_view::npos &&
            next >= count) {
            continue;  // a missing argument prints nothing
        }
        switch (conversion) {
            case L'd':
            case L'i':
                AppendNumber(out, spec, "ll", 'd', take().AsSigned());
                break;
            case L'u':
            case L'x':
            case L'X':
            case L'o':
                AppendNumber(out, spec, "ll", char(conversion), take().AsUnsigned());
                break;
            case L'f':
            case L'F':
            case L'e':
            case L'E':
            case L'g':
            case L'G':
                AppendNumber(out, spec, "", char(conversion), take().AsReal());
                break;
            case L'c': {
                const wchar_t ch = static_cast<wchar_t>(take().AsUnsigned());
                AppendPadded(out, spec, std::wstring_view(&ch, 1));
                break;
            }
            case L's':
            case L'S': {
                const FormatArg& arg = take();
                if (arg.kind() == FormatArg::Kind::Text) {
                    AppendPadded(out, spec, arg.text());
                } else if (arg.kind() != FormatArg::Kind::None) {
                    AppendPadded(out, spec, FormatArgs(L"%lld", &arg, 1));
                }
                break;
            }
            case L'p':
                AppendNumber(out, spec, "", 'p', take().pointer());
                break;
            default:
                out.append(format.substr(start, i - start));
                break;
        }
    }
    return out;
}

}  // namespace Orv
