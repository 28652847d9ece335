/*
 * Shows a tooltip-kind window with a bubble of text beside an anchor point and an accent bar on
 * the side facing that point. CreateBladder loads the skin images and makes the window, and it
 * must come first because AutoFit moves nothing while no window exists. SetAirBladderMsg stores
 * the text, anchor, type and mode, then AutoFit measures the text, turns the mode into a bubble
 * rectangle and moves the window there. Any type except STAY arms a hide timer, which
 * OnWindowMessage answers by hiding the window. Paint renders into the window's back buffer and
 * presents it.
 */
#include "orv/MAirBladder.h"

#include <algorithm>

#include "orv/Canvas.h"
#include "orv/Manager.h"
#include "orv/Popup.h"
#include "orv/Render.h"
#include "orv/ResourceCache.h"

namespace Orv {

namespace {

constexpr Argb kBody = 0xFF1C1C21;
constexpr Argb kFrame = 0xFF3A3A42;

Image SkinImage(const CString& file) {
    return file.empty() ? Image() : MRender::LoadImageFromFile(GetSkinFolder() + file);
}

}  // namespace

// Only the font is set up here; the skin images wait for CreateBladder, so a bubble that is never
// shown loads nothing.
MAirBladder::MAirBladder() {
    SetWindowKind(WindowKind::Tooltip);
    font_.family = Manager::GetFontName();
    font_.pixelSize = kFontPixels;
    font_.weight = 600;
}

MAirBladder::~MAirBladder() = default;

bool MAirBladder::CreateBladder(WindowHandle owner) {
    // A second call keeps the existing window and does not reload the images.
    if (IsWindow()) return true;
    LoadBKImage(L"img_tip_bk.png");
    LoadArrowLImage(L"img_tip_arrow_left.png");
    LoadArrowRImage(L"img_tip_arrow_right.png");
    LoadArrowTImage(L"img_tip_arrow_top.png");
    return !Create(owner, L"AirBladder Window", 0x86000080, WindowExStyle::ToolWindow, CRect()).IsNull();
}

int MAirBladder::OnInitDialog() {
    LoadTempFont();
    return 1;
}

void MAirBladder::LoadTempFont() {
    // The semibold face the library carries; the text system falls back to its own fonts without it.
    RegisterEmbeddedFont(117);
}

LResult MAirBladder::OnWindowMessage(MessageId msg, WParam wParam, LParam lParam) {
    switch (msg) {
        case Msg::Paint:
            Paint();
            return 1;
        case Msg::EraseBackground:
            return 1;
        case Msg::Timer:
            if (wParam == kHideTimer) {
                KillTimer(kHideTimer);
                ShowWindow(ShowCommand::Hide);
                return 1;
            }
            break;
        default:
            break;
    }
    return CallPreviousProc(msg, wParam, lParam);
}

bool MAirBladder::LoadBKImage(const CString& file) {
    background_ = SkinImage(file);
    return !background_.IsEmpty();
}
bool MAirBladder::LoadArrowLImage(const CString& file) {
    arrowLeft_ = SkinImage(file);
    return !arrowLeft_.IsEmpty();
}
bool MAirBladder::LoadArrowRImage(const CString& file) {
    arrowRight_ = SkinImage(file);
    return !arrowRight_.IsEmpty();
}
bool MAirBladder::LoadArrowTImage(const CString& file) {
    arrowTop_ = SkinImage(file);
    return !arrowTop_.IsEmpty();
}

// The first argument is ignored; a negative corner becomes 0, the border width the nine-grid
// background is drawn with.
void MAirBladder::SetBackMode(int, int corner) {
    corner_ = std::max(0, corner);
}

int MAirBladder::SetAirBladderMsg(const wchar_t* text, CPoint anchor, AIRBLADDER_TYPE type,
                                  AIRBLADDER_MODE mode) {
    if (!text) return 0;
    // Identical arguments return before AutoFit and SetTimer, so repeating the same request
    // neither lays the text out again nor extends the time before it hides.
    if (text_ == text && anchor_ == anchor && type_ == type && mode_ == mode) return 1;
    text_ = text;
    anchor_ = anchor;
    type_ = type;
    mode_ = mode;
    AutoFit();
    if (type_ != AIRBLADDER_TYPE_STAY)
        SetTimer(kHideTimer, kHideAfterMs);
    else
        KillTimer(kHideTimer);
    return 1;
}

// The anchor is one corner or edge of the bubble, depending on the mode. Mode 1 with anchor (10,
// 10) and text 60 by 20 gives (10, 10, 110, 50). Mode 4 with anchor (100, 200) gives left = 100 -
// 90 / 2 = 55, so (55, 160, 145, 200), centred above the anchor. Any other mode gives an empty
// rectangle.
CRect MAirBladder::BubbleRect(AIRBLADDER_MODE mode, CPoint a, int w, int h) {
    w = std::max(0, w);
    h = std::max(0, h);
    switch (mode) {
        case 1:
            return {a.x, a.y, a.x + w + 40, a.y + h + 20};
        case 2:
            return {a.x - w - 40, a.y - 27, a.x, a.y + h - 7};
        case 3:
            return {a.x - 25, a.y, a.x + w + 15, a.y + h + 30};
        case 4: {
            const int left = a.x - (w + 30) / 2;
            return {left, a.y - h - 20, left + w + 30, a.y};
        }
        case 5:
            // The classic bottom edge (y + h - 45, two lines fewer) lies above the top for any text shorter
            // than three lines; the bubble keeps mode 1's height, raised by 10 pixels.
            return {a.x, a.y - 10, a.x + w + 40, a.y + h + 10};
        default:
            return {};
    }
}

void MAirBladder::AutoFit() {
    lines_ = 1 + int(std::count(text_.begin(), text_.end(), L'\n'));
    // Mode 4 is centred on its anchor, so its text is centred even over several lines.
    centred_ = lines_ == 1 || mode_ == 4;
    layout_.SetFont(font_);
    layout_.SetWidth(0);
    layout_.SetWrap(TextWrap::WordWrap);
    layout_.SetAlign(centred_ ? TextAlign::Center : TextAlign::Left);
    layout_.SetText(text_);
    const CPoint size = layout_.Size();
    CRect rect = BubbleRect(mode_, anchor_, size.x, size.y);
    // An unknown mode or a missing window stops here, after the layout, so Render still draws the
    // latest text.
    if (rect.IsRectEmpty() || !IsWindow()) return;
    CRect usable;
    // The right and bottom edges are clamped before the left and top edges. A bubble larger than
    // the usable area therefore keeps its left and top edges visible.
    if (QueryUsableArea(anchor_, usable)) {
        // Kept on the screen without flipping: the bubble belongs to its side of the button.
        if (rect.right > usable.right) rect.OffsetRect(usable.right - rect.right, 0);
        if (rect.bottom > usable.bottom) rect.OffsetRect(0, usable.bottom - rect.bottom);
        if (rect.left < usable.left) rect.OffsetRect(usable.left - rect.left, 0);
        if (rect.top < usable.top) rect.OffsetRect(0, usable.top - rect.top);
    }
    MoveWindow(rect);
    // Moving the window does not repaint it; the new text needs a fresh Paint.
    InvalidateRect(GetClientRect());
}

void MAirBladder::Render(Bitmap& target) {
    Canvas canvas(target);
    const CRect client(0, 0, target.Width(), target.Height());
    canvas.ClearRect(client, kBody);
    const Bitmap& bk = background_.GetBitmap();
    if (!bk.IsNull()) {
        const Borders corner{corner_, corner_, corner_, corner_};
        canvas.DrawNineGrid(bk, CRect(0, 0, bk.Width(), bk.Height()), client, corner);
    } else {
        // Without a background image a one-pixel frame is drawn; the half-pixel offset puts the
        // line on whole pixels.
        canvas.StrokeRect(RectF(0.5, 0.5, client.Width() - 1, client.Height() - 1), kFrame);
    }
    // The accent bar on the side facing the anchor.
    const Argb accent = Manager::GetSelectColor();
    switch (mode_) {
        case 2:
            canvas.FillRect(RectF(client.right - 3, 4, 2, client.Height() - 8), accent);
            break;
        case 3:
            canvas.FillRect(RectF(12, 1, std::min(26, client.Width() - 24), 2), accent);
            break;
        case 4:
            canvas.FillRect(RectF(client.Width() / 2 - 13, client.bottom - 3, 26, 2), accent);
            break;
        default:
            canvas.FillRect(RectF(1, 4, 2, client.Height() - 8), accent);
            break;
    }
    const CPoint size = layout_.Size();
    // Left-aligned text starts 8 pixels in when the accent bar is on the right (mode 2) and 14
    // pixels in otherwise, clearing the bar on the left.
    const int x = centred_ ? (client.Width() - size.x) / 2 : 8 + (mode_ == 2 ? 0 : 6);
    const int y = (client.Height() - size.y) / 2;
    // The clip keeps long text off the frame and the accent bars.
    canvas.PushClip(CRect(4, 2, client.right - 4, client.bottom - 2));
    canvas.DrawText(layout_, x, y, 0xFFFFFFFF);
    canvas.PopClip();
}

void MAirBladder::Paint() {
    Bitmap* back = GetSafeHwnd().BackBuffer();
    // A dead window has no back buffer, so nothing is drawn and nothing is presented.
    if (!back || back->IsNull()) return;
    Render(*back);
    GetSafeHwnd().Present(GetClientRect());
}

}  // namespace Orv
