#include "shell/SoftwareInfo.h"

#include "orv/Manager.h"
#include "shell/Folders.h"
#include "text/Utf8.h"
#include "xml/XmlDocument.h"

namespace vantrel {

namespace {

// Leading hexadecimal digits of a short text, as a C library hex conversion reads them; a text that
// does not start with one gives 0. Only the low 8 bits count.
std::uint8_t HexPart(std::wstring_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    unsigned value = 0;
    for (; i < text.size() && vantrel::text::HexDigitValue(text[i]) >= 0; ++i)
        value = value * 16 + vantrel::text::HexDigitValue(text[i]);
    return static_cast<std::uint8_t>(negative ? 0u - value : value);
}

bool EnterSoftwareBlock(XmlDocument& doc, const std::string& configPath) {
    return doc.LoadFile(configPath) && doc.FindElement(L"config") && doc.EnterElement() &&
           doc.FindElement(L"software");
}

}  // namespace

Orv::ColorRef ParseThemeColor(std::wstring_view text) {
    const std::wstring_view s = text.empty() ? text : text.substr(1);
    std::uint8_t red = 0, green = 0, blue = 0;
    switch (s.size()) {
        case 6:
            blue = HexPart(s.substr(4, 2));
            [[fallthrough]];
        case 4:
            green = HexPart(s.substr(2, 2));
            [[fallthrough]];
        case 2:
            red = HexPart(s.substr(0, 2));
            break;
        case 5:
            red = HexPart(s.substr(0, 2));
            green = HexPart(s.substr(2, 2));
            blue = HexPart(s.substr(4, 1));
            break;
        case 3:
            red = HexPart(s.substr(0, 2));
            green = HexPart(s.substr(2, 1));
            break;
        default:
            break;
    }
    return Orv::MakeColorRef(red, green, blue);
}

bool LoadSoftwareInfoFrom(const std::string& configPath) {
    XmlDocument doc;
    if (!EnterSoftwareBlock(doc, configPath)) return false;
    // An empty name would leave the program without a lock, a settings folder or an autostart entry of
    // its own, so the default name stays unless config.xml gives a real one.
    const Orv::CString caption = doc.GetAttribute(L"caption");
    if (!caption.empty()) Orv::Manager::SetDeviceName(caption);
    Orv::Manager::SetSelectColor(Orv::ArgbFromColorRef(ParseThemeColor(doc.GetAttribute(L"themecolor"))));
    return true;
}

void LoadSoftwareInfo() {
    LoadSoftwareInfoFrom(Orv::PathToBytes(GetExeFolder()) + "/config.xml");
}

bool ReadSoftwareLinks(const std::string& configPath, SoftwareLinks& links) {
    links = SoftwareLinks();
    XmlDocument doc;
    if (!EnterSoftwareBlock(doc, configPath)) return false;
    links.version = doc.GetAttribute(L"version");
    if (!doc.EnterElement()) return true;
    // The children are looked for in this order, each search going on from the last one found.
    struct Child {
        const wchar_t* name;
        const wchar_t* attribute;
        Orv::CString* target;
    };
    const Child children[] = {
        {L"website", L"url", &links.website}, {L"feedback", L"url", &links.feedback},
        {L"qa", L"url", &links.qa},           {L"store", L"url", &links.store},
        {L"upgrade", L"url", &links.upgrade}, {L"copyright", L"info", &links.copyright}};
    for (const Child& child : children) {
        if (doc.FindElement(child.name)) *child.target = doc.GetAttribute(child.attribute);
    }
    return true;
}

}  // namespace vantrel
