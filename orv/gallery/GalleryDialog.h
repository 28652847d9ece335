#pragma once

#include <cstdio>
#include <string>

#include "GalleryPage.h"

namespace Orv {
class CGifPicture;
class CSliderPicture;
class MProgress;
class MText;
}  // namespace Orv

namespace OrvGallery {

constexpr int kWidth = 1000;
constexpr int kHeight = 640;
constexpr const wchar_t* kTitle = L"Orv Gallery";

// Identifiers of the controls that report something; the end-to-end test reads them from the
// "clickable" lines the gallery prints when it starts.
enum ControlId : unsigned {
    kFrameStretch = 301,
    kFrameCustom = 302,
    kFrameBadge = 303,
    kLevelSensitivity = 401,
    kLevelStage = 402,
    kInfoIcon = 501,
};

// Every display control of the library in its states, in labelled groups. Rendered for the reference
// image it stands still (animations at their first frame, the slide at a fixed point); shown live it
// animates and prints every notification it gets to `events` as "notify <id> <code> <wParam>".
class GalleryDialog : public GalleryPage {
public:
    // Null events: notifications are not printed.
    GalleryDialog(bool live, std::FILE* events) : GalleryPage(live, events) {}

    void InitUI(Orv::CRect client) override;
    Orv::LResult OnMessage(unsigned id, unsigned code, Orv::WParam wParam, Orv::LParam lParam) override;

    // Where a test may click, one "clickable <id> <x> <y> <wParam>" line per control, with the wParam the
    // click's NOTIFY_CLICK must carry.
    void PrintClickables(std::FILE* out) override;

private:
    template <class T>
    T* Make(const wchar_t* className, Orv::CRect rect, const wchar_t* text = L"", unsigned id = 0);
    void Swatch(Orv::CRect rect, Orv::Argb color, const wchar_t* text);

    void Header();
    void Areas(Orv::CRect card);
    void Texts(Orv::CRect card);
    void Progress(Orv::CRect card);
    void Pictures(Orv::CRect card);
    void Levels(Orv::CRect card);
    void Frames(Orv::CRect card);
    void Animation(Orv::CRect card);
    void Overlay(Orv::CRect card);

    Orv::MText* status_ = nullptr;
    Orv::CSliderPicture* slider_ = nullptr;
};

}  // namespace OrvGallery
