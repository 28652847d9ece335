#include "orv/Format.h"

#include <cstdio>
#include <string>

namespace Orv {

long long FormatArg::AsSigned() const {
    switch (kind_) {
        case Kind::Signed:
            return signed_;
        case Kind::Unsigned:
            return static_cast<long long>(unsigned_);
        case Kind::Real:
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
        auto readNumber = [&](int& target) {
            if (i < format.size() && format[i] == L'*') {
                target = static_cast<int>(take().AsSigned());
                ++i;
                return;
            }
            int value = -1;
            while (i < format.size() && format[i] >= L'0' && format[i] <= L'9') {
                value = (value < 0 ? 0 : value) * 10 + (format[i] - L'0');
                if (value > 4096) value = 4096;  // keeps a hostile width from allocating without bound
                ++i;
            }
            target = value;
        };
        readNumber(spec.width);
        if (spec.width < -1) {  // a negative '*' width means left alignment, as in printf
            spec.leftAlign = true;
            spec.flags.push_back('-');
            spec.width = -spec.width;
        }
        if (i < format.size() && format[i] == L'.') {
            ++i;
            readNumber(spec.precision);
            if (spec.precision < 0) spec.precision = 0;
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
