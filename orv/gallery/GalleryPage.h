#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "orv/ControlFactory.h"
#include "orv/MControl.h"
#include "orv/MDialog.h"

namespace Orv {
class MText;
}  // namespace Orv

namespace OrvGallery {

// One page of the gallery: a dialog of its own, chosen with --page NAME. Each control family adds its page
// in a file of its own (GalleryXxx.cpp) and registers it there with GALLERY_PAGE; nothing else changes.
// Pages share the look: the page fill, cards with an accent tick, a header band (see the helpers).
class GalleryPage : public Orv::MDialog {
public:
    GalleryPage(bool live, std::FILE* events) : live_(live), events_(events) {}

    // Where an end-to-end test may click or type: "clickable <id> <x> <y> <wParam>" lines.
    virtual void PrintClickables(std::FILE*) {}
    // Whether the page draws the program's own skin images (the program folder's skins/theme1) rather
    // than the pictures the gallery draws for itself.
    virtual bool UsesProgramSkins() const { return false; }
    // Prints every notification as "notify <id> <code> <wParam>" when live.
    Orv::LResult OnMessage(unsigned id, unsigned code, Orv::WParam wParam, Orv::LParam lParam) override;
    // Escape closes the page.
    Orv::LResult OnWindowMessage(Orv::MessageId msg, Orv::WParam wParam, Orv::LParam lParam) override;
    void UISize(Orv::CRect client) override;

protected:
    bool Live() const { return live_; }
    std::FILE* Events() const { return events_; }
    unsigned NextId() { return nextId_++; }
    Orv::MControl* Make(const wchar_t* className, Orv::CRect rect, const wchar_t* text = L"",
                        unsigned id = 0);
    Orv::MText* Label(Orv::CRect rect, const wchar_t* text, int size, unsigned style, Orv::Argb color,
                      int hAlign);
    // The small grey line that names what stands below it.
    Orv::MText* Caption(Orv::CRect rect, const wchar_t* text);
    // A control the page made itself (with its own constructor) joins the page's controls.
    template <class T>
    T* Adopt(std::unique_ptr<T> control) {
        T* raw = control.get();
        GetPaintManager().AddControl(Orv::MadeControl{std::move(control), raw}, Orv::CONTROL_KIND_CONTROL);
        return raw;
    }
    void Card(Orv::CRect rect, const wchar_t* title, const wchar_t* classes);
    // The header band with the page's title and subtitle; the page fill and frame.
    void Header(const wchar_t* title, const wchar_t* subtitle);
    static Orv::CRect Inner(const Orv::CRect& card);

private:
    bool live_;
    std::FILE* events_;
    unsigned nextId_ = 1000;
};

using PageFactory = std::unique_ptr<GalleryPage> (*)(bool live, std::FILE* events);

// False when the name is taken.
bool RegisterPage(const char* name, PageFactory factory);
// Null for an unknown name.
PageFactory FindPage(const std::string& name);
std::vector<std::string> PageNames();

template <class T>
std::unique_ptr<GalleryPage> MakePage(bool live, std::FILE* events) {
    return std::make_unique<T>(live, events);
}

#define GALLERY_PAGE(name, Type)                     \
    static const bool galleryPageRegistered_##Type = \
        ::OrvGallery::RegisterPage(name, &::OrvGallery::MakePage<Type>)

}  // namespace OrvGallery
