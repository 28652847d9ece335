/*
 * Builds the display page of the gallery. InitUI lays a header and eight cards on a fixed grid,
 * and each card method creates controls through the Make wrapper, sets up only those that exist
 * and labels them. Live() chooses between a running page, with a timer, busy bar, playing GIF and
 * sliding picture, and a still image frozen at fixed points. Frames and Animation keep the status
 * label and the slider in status_ and slider_, which OnMessage later uses to report frame clicks
 * and replay the slide; both are checked for null first. PrintClickables gives tests a point to
 * click on each reporting control.
 */
#include "GalleryDialog.h"

#include "GalleryArt.h"
#include "orv/Area.h"
#include "orv/Format.h"
#include "orv/GifPicture.h"
#include "orv/MLevelCtrl.h"
#include "orv/MPicture.h"
#include "orv/MProgress.h"
#include "orv/MText.h"
#include "orv/Manager.h"
#include "orv/PhotoFrame.h"
#include "orv/Render.h"
#include "orv/SliderPicture.h"

#ifndef ORV_GALLERY_GIF
// The build may supply the animation's path; otherwise this default is used.
#define ORV_GALLERY_GIF ""
#endif

namespace OrvGallery {

using namespace Orv;

// The first page, shown when no other is asked for.
GALLERY_PAGE("display", GalleryDialog);

namespace {

// The page's own shades beside the look every page shares (GalleryPage).
constexpr Argb kWell = 0xFF13151A;
constexpr Argb kText = 0xFFE8EAF0;
constexpr Argb kCaption = 0xFF8A90A0;

// What the rendered image freezes: how far the slide has come and where the bars stand.
constexpr int kSlideTicks = 67;
// Overlay climbs to this value in steps of 5, which takes twelve calls.
constexpr int kOverlayPercent = 60;

}  // namespace

// Every card method goes through this wrapper, so each call site tests the pointer before setup,
// while the labels beside it are made either way.
template <class T>
T* GalleryDialog::Make(const wchar_t* className, CRect rect, const wchar_t* text, unsigned id) {
    // A control class the library does not know gives null; the gallery then simply lacks that piece.
    return dynamic_cast<T*>(GalleryPage::Make(className, rect, text, id));
}

// The label shares the swatch's rectangle and is made even when the rounded area is not.
void GalleryDialog::Swatch(CRect rect, Argb color, const wchar_t* text) {
    if (auto* swatch = Make<CRoundArea>(L"CRoundArea", rect)) swatch->SetColor(color);
    Label(rect, text, 11, FONT_STYLE_BOLD, 0xFFFFFFFF, DT_CENTER);
}

// Column edges 16, 342, 668 and 984 with a 12-pixel gap give cards such as Areas at 16 to 330; the
// last column ends at 984 with no gap subtracted. Rows at 68, 300 and 480 are 220, 168 and 144
// tall, leaving 12 pixels between rows and ending at 624.
void GalleryDialog::InitUI(CRect client) {
    Header();
    const int top0 = 68, top1 = 300, top2 = 480;
    const int col[4] = {16, 342, 668, 984};
    const int gap = 12;
    Areas(CRect(col[0], top0, col[1] - gap, top0 + 220));
    Texts(CRect(col[1], top0, col[2] - gap, top0 + 220));
    Progress(CRect(col[2], top0, col[3], top0 + 220));
    Pictures(CRect(col[0], top1, col[2] - gap, top1 + 168));
    Levels(CRect(col[2], top1, col[3], top1 + 168));
    Frames(CRect(col[0], top2, col[1] - gap, top2 + 144));
    Animation(CRect(col[1], top2, col[2] - gap, top2 + 144));
    Overlay(CRect(col[2], top2, col[3], top2 + 144));
    (void)client;
    // Only the live page starts the timer; the rendered page stays still.
    if (Live()) SetMTimer(20);
}

// Adds a right-aligned hint and an info icon with id kInfoIcon whose tooltip is what the hint
// invites the user to see.
void GalleryDialog::Header() {
    GalleryPage::Header(L"DISPLAY GALLERY", L"Every display control of the library, in each of its states");
    Label(CRect(600, 18, 940, 38), L"Hover the icon for a tooltip", 12, 0, kCaption, DT_RIGHT);
    if (auto* info = Make<MPicture>(L"MPicture", CRect(952, 18, 972, 38), L"", kInfoIcon)) {
        info->SetImage(L"gallery/info.png", 1);
        info->SetTooltip(L"Tooltips appear after the pointer rests on a control");
    }
}

// Two 54-pixel checker wells: the first holds three CArea tints, and the second holds four
// CRoundArea swatches, each well followed by its caption.
void GalleryDialog::Areas(CRect card) {
    Card(card, L"AREAS", L"CArea  CRoundArea");
    const CRect in = Inner(card);
    // Both kinds are translucent; a checker beneath them shows how much.
    const CRect well1(in.left, in.top, in.right, in.top + 54);
    if (auto* checker = Make<MPicture>(L"MPicture", well1)) {
        checker->SetImage(L"gallery/checker.png", 1);
        checker->SetShowMode(SHOW_MODE_TILE, 0);
    }
    const ColorRef tints[3] = {ColorRefFromArgb(kAccent), 0xFFC200, 0x00B3FF};
    const wchar_t* tintNames[3] = {L"ACCENT", L"CYAN", L"AMBER"};
    // Three tints share the well after 8 pixels of padding on each side and two 10-pixel gaps; a
    // 282-pixel well gives (282 - 36) / 3 = 82 pixels each.
    const int w1 = (well1.Width() - 16 - 2 * 10) / 3;
    for (int i = 0; i < 3; ++i) {
        const CRect r(well1.left + 8 + i * (w1 + 10), well1.top + 8, well1.left + 8 + i * (w1 + 10) + w1,
                      well1.bottom - 8);
        if (auto* area = Make<CArea>(L"CArea", r)) area->SetTransparent(80, 80, tints[i]);
        Label(r, tintNames[i], 11, FONT_STYLE_BOLD, 0xFFFFFFFF, DT_CENTER);
    }
    Label(CRect(in.left, well1.bottom + 4, in.right, well1.bottom + 22),
          L"CArea: its colour at alpha 200 over what lies beneath", 11, 0, kCaption, DT_LEFT);

    const CRect well2(in.left, well1.bottom + 30, in.right, well1.bottom + 84);
    if (auto* checker = Make<MPicture>(L"MPicture", well2)) {
        checker->SetImage(L"gallery/checker.png", 1);
        checker->SetShowMode(SHOW_MODE_TILE, 0);
    }
    // 0xC8 is 200 of 255, about 78%; 0x80 is 128, about 50%; 0x40 is 64, about 25%.
    const unsigned alphas[4] = {0xFF, 0xC8, 0x80, 0x40};
    const wchar_t* alphaNames[4] = {L"100%", L"78%", L"50%", L"25%"};
    // Same spacing with four swatches and three 8-pixel gaps: (282 - 40) / 4 = 60 for a 282-pixel
    // well.
    const int w2 = (well2.Width() - 16 - 3 * 8) / 4;
    for (int i = 0; i < 4; ++i) {
        const CRect r(well2.left + 8 + i * (w2 + 8), well2.top + 8, well2.left + 8 + i * (w2 + 8) + w2,
                      well2.bottom - 8);
        // Keeps the accent's colour bytes and replaces only the top byte, its alpha, so 0x80 gives
        // the accent at about half opacity.
        Swatch(r, (kAccent & 0x00FFFFFF) | (Argb(alphas[i]) << 24), alphaNames[i]);
    }
    Label(CRect(in.left, well2.bottom + 4, in.right, well2.bottom + 22),
          L"CRoundArea: an ARGB fill, alpha 100% down to 25%", 11, 0, kCaption, DT_LEFT);
}

// Each row's well is made before its text, and the text is inset 8 pixels on both sides. Rows step
// 30 pixels for 24-pixel wells, and the 54-pixel paragraph advances y by 60.
void GalleryDialog::Texts(CRect card) {
    Card(card, L"TEXT", L"MText");
    const CRect in = Inner(card);
    const struct {
        const wchar_t* text;
        int align;
    } rows[] = {{L"Left aligned", DT_LEFT}, {L"Centred", DT_CENTER}, {L"Right aligned", DT_RIGHT}};
    int y = in.top;
    for (const auto& row : rows) {
        const CRect box(in.left, y, in.right, y + 24);
        if (auto* well = Make<CRoundArea>(L"CRoundArea", box)) well->SetColor(kWell);
        Label(CRect(box.left + 8, box.top, box.right - 8, box.bottom), row.text, 13, 0, kText, row.align);
        y += 30;
    }
    const CRect para(in.left, y, in.right, y + 54);
    if (auto* well = Make<CRoundArea>(L"CRoundArea", para)) well->SetColor(kWell);
    // Label may give null, so multi-line mode and top alignment are set only on a label that
    // exists.
    if (MText* wrapped = Label(CRect(para.left + 8, para.top + 2, para.right - 8, para.bottom - 2),
                               L"Multi-line text wraps at word boundaries inside the control, so a longer "
                               L"description stays readable.",
                               12, 0, kCaption, DT_LEFT)) {
        wrapped->EnableMultiLine(1);
        wrapped->SetAlignment(DT_LEFT, DT_TOP);
    }
    y += 60;
    const CRect line(in.left, y, in.right, y + 24);
    if (auto* well = Make<CRoundArea>(L"CRoundArea", line)) well->SetColor(kWell);
    Label(CRect(line.left + 8, line.top, line.right - 8, line.bottom),
          L"Single line never wraps: this sentence is cut where the control ends", 12, 0, kCaption, DT_LEFT);
}

// The two lambdas share y: caption advances it by 20, and bar advances it by the bar height plus
// 14.
void GalleryDialog::Progress(CRect card) {
    Card(card, L"PROGRESS", L"MProgress");
    const CRect in = Inner(card);
    int y = in.top;
    const auto caption = [&](const wchar_t* text) {
        Label(CRect(in.left, y, in.right, y + 16), text, 11, 0, kCaption, DT_LEFT);
        y += 20;
    };
    const auto bar = [&](int height, int value, bool text) {
        auto* progress = Make<MProgress>(L"MProgress", CRect(in.left, y, in.right, y + height));
        // y moves before the null check, so a missing bar still keeps its space and the rows below
        // hold their places.
        y += height + 14;
        if (!progress) return progress;
        progress->SetProgress(value);
        progress->EnableShowText(text ? 1 : 0);
        // The bar text uses the manager's font name, bold at 12.
        progress->SetFont(Manager::GetFontName().c_str(), 12, FONT_STYLE_BOLD);
        return progress;
    };

    caption(L"Track and fill images, 12 px ends kept");
    if (MProgress* images = bar(20, 72, true)) {
        images->SetBackGroundImage(CString(L"gallery/track.png"));
        images->SetForeGroundImage(CString(L"gallery/fill.png"));
    }
    // The text box is 20 pixels high at the top of the control, taller than this look's 14-pixel bar.
    caption(L"Two-frame state strip, 14 px bar, no text");
    if (MProgress* strip = bar(14, 45, false)) strip->SetImage(L"gallery/state.png", 2);
    caption(L"Plain: a line with an accent bar beneath the text");
    if (MProgress* line = bar(26, 30, true)) {
        line->SetTextColor(kText);
        // Shown live it runs as a busy indicator; rendered it stands at its value.
        if (Live()) line->SetRun(1, -1);
    }
}

void GalleryDialog::Pictures(CRect card) {
    Card(card, L"PICTURE SHOW MODES", L"MPicture  0-5");
    const CRect in = Inner(card);
    // Six 92-pixel tiles share the width with five equal gaps; a 600-pixel inner width gives (600
    // - 552) / 5 = 9.
    const int tileW = 92, gap = (in.Width() - 6 * tileW) / 5, tileH = 84;
    const wchar_t* names[6] = {L"0  normal",    L"1  tile",    L"2  stretch",
                               L"3  nine-grid", L"4  borders", L"5  custom"};
    for (int mode = 0; mode < 6; ++mode) {
        const int x = in.left + mode * (tileW + gap);
        const CRect tile(x, in.top, x + tileW, in.top + tileH);
        if (auto* well = Make<CRoundArea>(L"CRoundArea", tile)) well->SetColor(kWell);
        Label(CRect(x, tile.bottom + 6, x + tileW, tile.bottom + 24), names[mode], 11, 0, kCaption,
              DT_CENTER);
        // Modes 1 to 5 use the tile shrunk by 8 on every side, 76 by 68; mode 0 uses the whole
        // tile and centres the badge in it.
        CRect inset = tile;
        inset.InflateRect(-8, -8);
        auto* picture = Make<MPicture>(L"MPicture", mode == 0 ? tile : inset);
        if (!picture) continue;
        // The cases compare the loop counter with the show-mode constants, so which branch a tile
        // takes follows those constants' values; mode 5 falls to default.
        switch (mode) {
            case SHOW_MODE_NORMAL:
                picture->SetImage(L"gallery/badge.png", 1);
                picture->SetAlignment(DT_CENTER, DT_VCENTER);
                break;
            case SHOW_MODE_TILE:
            case SHOW_MODE_STRETCH:
                picture->SetImage(L"gallery/badge.png", 1);
                // enumShowMode(mode) turns the counter back into the mode, so tile and stretch
                // share one branch.
                picture->SetShowMode(enumShowMode(mode), 4);
                break;
            case SHOW_MODE_FRAME:
                picture->SetImage(L"gallery/hud.png", 1);
                picture->SetShowMode(SHOW_MODE_FRAME, 12);
                break;
            case SHOW_MODE_FRAME_MID:
                picture->SetImage(L"gallery/hud.png", 1);
                picture->SetShowModeMID(16, 6, 16, 6);
                break;
            default:
                picture->SetImage(L"gallery/photo.png", 1);
                picture->SetCustomRect(CRect(62, 12, 122, 102));
                picture->SetShowMode(SHOW_MODE_CUSTOM, 4);
                break;
        }
    }
}

// The first control keeps its default range, which the caption gives as 0 to 15, and starts at 9;
// the second is set to 1 to 5 and starts at 3. PrintClickables reports both ids.
void GalleryDialog::Levels(CRect card) {
    Card(card, L"LEVELS", L"MLevelCtrl");
    const CRect in = Inner(card);
    Label(CRect(in.left, in.top, in.right, in.top + 16), L"Range 0 to 15: click a segment", 11, 0, kCaption,
          DT_LEFT);
    if (auto* level = Make<MLevelCtrl>(L"MLevelCtrl", CRect(in.left, in.top + 22, in.right, in.top + 54),
                                       L"Sensitivity ", kLevelSensitivity)) {
        level->SetLevelValue(9);
        level->SetTextColor(kText);
    }
    Label(CRect(in.left, in.top + 62, in.right, in.top + 78), L"Range 1 to 5", 11, 0, kCaption, DT_LEFT);
    if (auto* level = Make<MLevelCtrl>(L"MLevelCtrl", CRect(in.left, in.top + 84, in.right, in.top + 116),
                                       L"DPI stage ", kLevelStage)) {
        level->SetRangeValue(1, 5);
        level->SetLevelValue(3);
        level->SetTextColor(kText);
    }
}

void GalleryDialog::Frames(CRect card) {
    Card(card, L"PHOTO FRAMES", L"CPhotoFrame");
    const CRect in = Inner(card);
    // Three frames with two 14-pixel gaps share the inner width; a 282-pixel width gives (282 -
    // 28) / 3 = 84 each.
    const int w = (in.Width() - 2 * 14) / 3;
    const unsigned ids[3] = {kFrameStretch, kFrameCustom, kFrameBadge};
    // i picks the look: 0 stretches the photo, 1 shows its custom part, and 2 centres the badge.
    // The ids follow the same order from kFrameStretch.
    for (int i = 0; i < 3; ++i) {
        const CRect r(in.left + i * (w + 14), in.top, in.left + i * (w + 14) + w, in.top + 64);
        auto* frame = Make<CPhotoFrame>(L"CPhotoFrame", r, L"", ids[i]);
        if (!frame) continue;
        frame->SetImage(L"gallery/border.png", 2);
        frame->SetTooltip(L"Click: NOTIFY_BUTTONDOWN, then NOTIFY_CLICK");
        if (i == 2) {
            frame->SetPhotoFrame(L"gallery/badge.png", 1);
            frame->SetAlignment(DT_CENTER, DT_VCENTER);
        } else {
            frame->SetPhotoFrame(L"gallery/photo.png", 1);
            if (i == 1) frame->SetCustomRect(CRect(40, 20, 140, 95));
            frame->SetShowMode(i == 1 ? SHOW_MODE_CUSTOM : SHOW_MODE_STRETCH, 4);
        }
    }
    // Kept in status_ so OnMessage can retitle it when a frame is pressed or clicked.
    status_ = Label(CRect(in.left, in.top + 70, in.right, in.top + 88),
                    L"Normal, hover and pressed share one border frame", 11, 0, kCaption, DT_LEFT);
}

void GalleryDialog::Animation(CRect card) {
    Card(card, L"ANIMATION", L"CGifPicture  CSliderPicture");
    const CRect in = Inner(card);
    if (auto* gif =
            Make<CGifPicture>(L"CGifPicture", CRect(in.left, in.top + 4, in.left + 48, in.top + 52))) {
        // A failed read is only reported on stderr; the frame-count label below is still made from
        // whatever the picture holds.
        if (!gif->SetImage(PathFromBytes(ORV_GALLERY_GIF).c_str(), 1))
            std::fprintf(stderr, "orv-gallery: the animation %s cannot be read\n", ORV_GALLERY_GIF);
        // Frame 0 for the reference image; running when shown.
        if (Live()) gif->SetRunState(1, 0);
        Label(CRect(in.left - 10, in.top + 58, in.left + 58, in.top + 74),
              Format(L"%d frames", gif->GetFrameCount()).c_str(), 11, 0, kCaption, DT_CENTER);
    }
    const CRect slide(in.left + 74, in.top, in.right, in.top + 64);
    if (auto* well = Make<CRoundArea>(L"CRoundArea", slide)) well->SetColor(kWell);
    // Kept in slider_ so OnMessage can replay the slide.
    slider_ = Make<CSliderPicture>(L"CSliderPicture", slide);
    if (slider_) {
        slider_->SetImage(L"gallery/slide.png", 1);
        slider_->SetShowMode(SHOW_MODE_STRETCH, 4);
        // Started in both modes; when rendered, the loop below advances it kSlideTicks times by
        // hand instead of on the timer.
        slider_->SetRun(1, SLIDER_MODE_HORIZONTAL);
        // Rendered, the slide is frozen part of the way in by ticking it by hand.
        if (!Live())
            for (int i = 0; i < kSlideTicks; ++i) slider_->OnTimer();
    }
    Label(CRect(slide.left, slide.bottom + 6, slide.right, slide.bottom + 22),
          Live() ? L"Slides in, then hides; click a frame to replay" : L"Sliding in from the left", 11, 0,
          kCaption, DT_LEFT);
}

// Draws through the page's own SetProgress rather than a control, with the box and message passed
// on each call.
void GalleryDialog::Overlay(CRect card) {
    Card(card, L"OVERLAY", L"PaintManager::SetProgress");
    const CRect in = Inner(card);
    const CRect box(in.left, in.top, in.right, in.top + 64);
    // Steps of at most 5 are shown at once; a larger jump would climb there on a timer.
    for (int value = 5; value <= kOverlayPercent; value += 5)
        SetProgress(value, L"Uploading macro 3 of 5", box);
    Label(CRect(in.left, box.bottom + 6, in.right, box.bottom + 22),
          L"The window's own overlay, drawn above every control", 11, 0, kCaption, DT_LEFT);
}

// The base handler runs first; then a frame id retitles status_. The number is id - kFrameStretch
// + 1, so 303 shows "Frame 3", and any code other than NOTIFY_CLICK is described as a press.
LResult GalleryDialog::OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) {
    GalleryPage::OnMessage(id, code, wParam, lParam);
    if (status_ && (id == kFrameStretch || id == kFrameCustom || id == kFrameBadge)) {
        status_->SetTitle(
            Format(L"Frame %u: %s", id - kFrameStretch + 1,
                   code == NOTIFY_CLICK ? L"clicked (NOTIFY_CLICK)" : L"pressed (NOTIFY_BUTTONDOWN)")
                .c_str());
        // Replays only when the slide has stopped; it is made visible first, because the live
        // caption says it hides once it has slid in.
        if (code == NOTIFY_CLICK && slider_ && !slider_->IsRun()) {
            slider_->SetVisible(1);
            slider_->SetRun(1, SLIDER_MODE_HORIZONTAL);
        }
    }
    // The result of GalleryPage::OnMessage is dropped; MDialog's result is returned.
    return MDialog::OnMessage(id, code, wParam, lParam);
}

// Looks up each of the five reporting ids and skips any the page lacks; frames report their centre
// with wParam 0.
void GalleryDialog::PrintClickables(std::FILE* out) {
    for (unsigned id : {kFrameStretch, kFrameCustom, kFrameBadge, kLevelSensitivity, kLevelStage}) {
        MControl* control = GetPaintManager().GetControl(id);
        if (!control) continue;
        // Takes the midpoint of the rectangle; a frame spanning x 16 to 100 gives x 58.
        CRect r = control->GetRect();
        unsigned long long wParam = 0;
        // A level control takes clicks on its segments only; the one of level 4 differs from both starting
        // levels, so a click there is always reported, with 4.
        if (auto* level = dynamic_cast<MLevelCtrl*>(control)) {
            wParam = 4;
            r = level->GetSegmentRect(int(wParam));
        }
        std::fprintf(out, "clickable %u %d %d %llu\n", id, (r.left + r.right) / 2, (r.top + r.bottom) / 2,
                     wParam);
    }
    // Flushes so a reader of out sees the lines without waiting for the stream's buffer to fill.
    std::fflush(out);
}

}  // namespace OrvGallery
