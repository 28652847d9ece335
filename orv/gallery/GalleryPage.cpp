/*
 * Keeps the registry that maps page names to factories, plus the shared look and the helpers every
 * page builds with. Each page file's GALLERY_PAGE calls RegisterPage at static initialisation, and
 * FindPage and PageNames read the same map. A page calls Header and Card, then places controls
 * inside Inner(card) with Make, Label and Caption. Unless an id is given, every helper takes ids
 * from one counter that starts at 1000, so fixed ids below 1000 never collide with them.
 */
#include "GalleryPage.h"

#include <map>

#include "GalleryArt.h"
#include "orv/Area.h"
#include "orv/MText.h"
#include "orv/Manager.h"
#include "orv/Messages.h"

namespace OrvGallery {

using namespace Orv;

namespace {

constexpr ColorRef kPageFill = 0x191412;  // 0xFF121419 in COLORREF order
constexpr Argb kHeaderFill = 0xFF181B21;
constexpr Argb kCardFill = 0xFF1A1D24;
constexpr Argb kCardEdge = 0xFF262A33;
constexpr Argb kText = 0xFFE8EAF0;
constexpr Argb kCaption = 0xFF8A90A0;
// Inner insets a card by these amounts: card (16,68,492,330) becomes (30,110,478,316).
constexpr int kCardPad = 14;
constexpr int kCardHead = 42;

// A function-local static is built on its first call, so registrations from other files' static
// initialisers find the map ready in any order.
std::map<std::string, PageFactory>& Pages() {
    static std::map<std::string, PageFactory> pages;
    return pages;
}

}  // namespace

bool RegisterPage(const char* name, PageFactory factory) {
    // emplace keeps the factory already stored under a name, so a duplicate registration changes
    // nothing.
    return Pages().emplace(name, factory).second;
}

PageFactory FindPage(const std::string& name) {
    const auto found = Pages().find(name);
    return found == Pages().end() ? nullptr : found->second;
}

std::vector<std::string> PageNames() {
    std::vector<std::string> names;
    // The map keeps its keys sorted, so the names come back in alphabetical order.
    for (const auto& [name, factory] : Pages()) names.push_back(name);
    return names;
}

LResult GalleryPage::OnMessage(unsigned id, unsigned code, WParam wParam, LParam) {
    if (events_) {
        // wParam is widened to unsigned long to match %lu.
        std::fprintf(events_, "notify %u %u %lu\n", id, code, static_cast<unsigned long>(wParam));
        std::fflush(events_);
    }
    return 0;
}

LResult GalleryPage::OnWindowMessage(MessageId msg, WParam wParam, LParam lParam) {
    // Escape is handled here and returns 1 without reaching MDialog.
    if (msg == Msg::KeyDown && wParam == Vk::Escape) {
        DoCancel();
        return 1;
    }
    return MDialog::OnWindowMessage(msg, wParam, lParam);
}

void GalleryPage::UISize(CRect client) {
    // The caption rectangle spans the header band's 56 pixels across the full width.
    SetCaptionRect(CRect(0, 0, client.right, 56));
}

MControl* GalleryPage::Make(const wchar_t* className, CRect rect, const wchar_t* text, unsigned id) {
    // An id of 0 takes the next counter value.
    return CreateControl(className, id ? id : nextId_++, rect, text, 1, 1);
}

MText* GalleryPage::Label(CRect rect, const wchar_t* text, int size, unsigned style, Argb color, int hAlign) {
    auto* label = dynamic_cast<MText*>(Make(L"MText", rect, text));
    if (!label) return nullptr;
    label->SetFont(Manager::GetFontName().c_str(), size, style);
    label->SetTextColor(color);
    label->SetAlignment(hAlign, DT_VCENTER);
    return label;
}

MText* GalleryPage::Caption(CRect rect, const wchar_t* text) {
    return Label(rect, text, 11, 0, kCaption, DT_LEFT);
}

CRect GalleryPage::Inner(const CRect& card) {
    return CRect(card.left + kCardPad, card.top + kCardHead, card.right - kCardPad, card.bottom - kCardPad);
}

void GalleryPage::Card(CRect rect, const wchar_t* title, const wchar_t* classes) {
    // Draws the edge over the whole rectangle first, then the fill inset by one pixel so the edge
    // colour is left as a rim. A 3×16 tick then sits on the left side, from top + 14 to top + 30.
    if (auto* edge = dynamic_cast<CRoundArea*>(CreateArea(L"CRoundArea", nextId_++, rect, L"", 1, 1)))
        edge->SetColor(kCardEdge);
    CRect face = rect;
    face.InflateRect(-1, -1);
    if (auto* fill = dynamic_cast<CRoundArea*>(CreateArea(L"CRoundArea", nextId_++, face, L"", 1, 1)))
        fill->SetColor(kCardFill);
    if (auto* tick = dynamic_cast<CRoundArea*>(
            CreateArea(L"CRoundArea", nextId_++,
                       CRect(rect.left, rect.top + 14, rect.left + 3, rect.top + 30), L"", 1, 1)))
        tick->SetColor(kAccent);
    const CRect head(rect.left + kCardPad, rect.top + 12, rect.right - kCardPad, rect.top + 32);
    // The title and the class list share one head rectangle, aligned left and right.
    Label(head, title, 13, FONT_STYLE_BOLD, kText, DT_LEFT);
    Label(head, classes, 11, 0, kCaption, DT_RIGHT);
}

void GalleryPage::Header(const wchar_t* title, const wchar_t* subtitle) {
    // Sets the page fill here, so every page must call Header before drawing anything.
    GetPaintManager().SetBackColor(kPageFill, ColorRefFromArgb(kAccent));
    const int width = GetClientRect().Width();
    if (auto* band = dynamic_cast<CRoundArea*>(
            CreateArea(L"CRoundArea", nextId_++, CRect(1, 1, width - 1, 56), L"", 1, 1)))
        band->SetColor(kHeaderFill);
    if (auto* line = dynamic_cast<CRoundArea*>(
            CreateArea(L"CRoundArea", nextId_++, CRect(1, 56, width - 1, 57), L"", 1, 1)))
        line->SetColor(kCardEdge);
    int x = 24;
    if (MText* brand = Label(CRect(x, 8, x + 200, 34), L"ORV", 20, FONT_STYLE_BOLD, kAccent, DT_LEFT))
        x += brand->GetTextSize().x + 8;
    Label(CRect(x, 8, x + 500, 34), title, 20, FONT_STYLE_BOLD, kText, DT_LEFT);
    Label(CRect(24, 33, 700, 51), subtitle, 12, 0, kCaption, DT_LEFT);
}

}  // namespace OrvGallery
