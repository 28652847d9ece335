/*
 * A tool window that shows a looping loading animation, centred under an optional logo, over a
 * skin background or a plain frame. The animation is either a GIF's frames or a horizontal strip
 * of equal-width frames. CreateDlg loads the animation and logo before the window exists.
 * OnInitDialog loads the close button and starts the frame timer, and each timer tick advances the
 * frame and redraws. The close button's look follows closeState_, and releasing the mouse on it
 * posts Close.
 */
#include "orv/LoadingWnd.h"

#include <algorithm>

#include "orv/Canvas.h"
#include "orv/Manager.h"
#include "orv/Render.h"
#include "orv/ResourceCache.h"

namespace Orv {

namespace {

// The close image is a strip of this many equal columns. closeState_ (0 normal, 1 hover, 2
// pressed) picks the column.
constexpr int kCloseFrames = 4;
constexpr Argb kBody = 0xFF1C1C21;
constexpr Argb kFrame = 0xFF3A3A42;

Image SkinImage(const CString& file) {
    return MRender::LoadImageFromFile(GetSkinFolder() + file);
}

}  // namespace

LoadingWnd::LoadingWnd() {
    SetWindowKind(WindowKind::Tool);
}

LoadingWnd::~LoadingWnd() = default;

WindowHandle LoadingWnd::CreateDlg(WindowHandle parent, CRect rect) {
    // A GIF is preferred; without it the fallback is a 12-frame strip.
    if (!LoadGifImage(L"loading/loading.gif")) LoadAnimateImage(L"loading/loading.png", 12);
    logo_ = SkinImage(L"logo/logo_loading.png");
    return Create(parent, L"Loading Window", 0x96000000, WindowExStyle::ToolWindow, rect);
}

int LoadingWnd::OnInitDialog() {
    close_ = SkinImage(L"img_sys_close.png");
    SetTimer(kFrameTimer, kTickMs);
    return 1;
}

bool LoadingWnd::LoadBKImage(const CString& file) {
    background_ = SkinImage(file);
    return !background_.IsEmpty();
}

void LoadingWnd::SetBackMode(int mode, int param) {
    backMode_ = mode;
    // A negative param is clamped to 0, because it becomes all four nine-grid margins.
    backParam_ = std::max(0, param);
}

bool LoadingWnd::LoadAnimateImage(const CString& file, int frames) {
    Image strip = SkinImage(file);
    // A strip narrower than its frame count is refused, so each frame is at least 1 px wide.
    if (strip.IsEmpty() || frames < 1 || strip.Width() < frames) return false;
    animation_ = std::move(strip);
    strip_ = true;
    frames_ = frames;
    // A newly loaded animation restarts from its first frame.
    frame_ = ticks_ = 0;
    return true;
}

bool LoadingWnd::LoadGifImage(const CString& file) {
    Image gif = SkinImage(file);
    if (gif.IsEmpty()) return false;
    animation_ = std::move(gif);
    strip_ = false;
    // A GIF with no frames leaves frames_ at 0, and then Tick and Render skip the animation.
    frames_ = animation_.FrameCount();
    frame_ = ticks_ = 0;
    return true;
}

int LoadingWnd::TicksForFrame(int frame) const {
    if (strip_) return kStripTicks;
    const int delay = animation_.Frame(frame).delayMs;
    // The GIF delay is turned into timer ticks, and a missing delay counts as 100 ms. A 250 ms
    // delay at a 50 ms tick gives 5 ticks, and any delay shorter than one tick still gives 1.
    return std::max(1, (delay > 0 ? delay : 100) / int(kTickMs));
}

void LoadingWnd::Tick() {
    if (frames_ < 1) return;
    // The current frame stays on screen until its own tick count is reached, then the animation
    // wraps to frame 0 after the last.
    if (++ticks_ < TicksForFrame(frame_)) return;
    ticks_ = 0;
    frame_ = (frame_ + 1) % frames_;
    DrawWindow();
}

CRect LoadingWnd::CloseRect() const {
    const CRect client = GetClientRect();
    // Without a close image, the hit area is still a 28×28 square.
    const int w = close_.IsEmpty() ? 28 : close_.Width() / kCloseFrames;
    const int h = close_.IsEmpty() ? 28 : close_.Height();
    // The button sits 39 px in from the right edge and 10 px down.
    return {client.right - 39, 10, client.right - 39 + w, 10 + h};
}

void LoadingWnd::Render(Bitmap& target) {
    Canvas canvas(target);
    const CRect client(0, 0, target.Width(), target.Height());
    canvas.ClearRect(client, kBody);
    if (const Bitmap& bk = background_.GetBitmap(); !bk.IsNull()) {
        const CRect source(0, 0, bk.Width(), bk.Height());
        // Mode 1 stretches the background by nine-grid; any other mode draws it unscaled at the
        // top-left corner.
        if (backMode_ == 1)
            canvas.DrawNineGrid(bk, source, client, {backParam_, backParam_, backParam_, backParam_});
        else
            canvas.DrawBitmap(bk, 0, 0);
    } else {
        // Without a background, the window gets a 1 px border and a 2 px accent bar along the top.
        canvas.StrokeRect(RectF(0.5, 0.5, client.Width() - 1, client.Height() - 1), kFrame);
        canvas.FillRect(RectF(1, 1, client.Width() - 2, 2), Manager::GetSelectColor());
    }
    if (const Bitmap& logo = logo_.GetBitmap(); !logo.IsNull())
        canvas.DrawBitmap(logo, (client.Width() - logo.Width()) / 2, 24);
    if (frames_ > 0) {
        const Bitmap& sheet = strip_ ? animation_.GetBitmap() : animation_.Frame(frame_).bitmap;
        const int w = strip_ ? sheet.Width() / frames_ : sheet.Width();
        // In a strip, frame 3 of frames 30 px wide takes source x 90 to 120. A GIF frame is used
        // whole.
        const CRect source(strip_ ? frame_ * w : 0, 0, strip_ ? (frame_ + 1) * w : w, sheet.Height());
        const int x = (client.Width() - w) / 2;
        // With a logo present, the animation sits 16 px below the centre.
        const int y = (client.Height() - sheet.Height()) / 2 + (logo_.IsEmpty() ? 0 : 16);
        canvas.DrawBitmap(sheet, source, RectF(x, y, w, sheet.Height()));
    }
    if (const Bitmap& close = close_.GetBitmap(); !close.IsNull()) {
        const CRect r = CloseRect();
        const int w = r.Width();
        canvas.DrawBitmap(close, CRect(closeState_ * w, 0, (closeState_ + 1) * w, r.Height()), RectF(r));
    }
}

void LoadingWnd::DrawWindow() {
    Bitmap* back = GetSafeHwnd().BackBuffer();
    // Nothing is drawn before the window has a back buffer.
    if (!back || back->IsNull()) return;
    Render(*back);
    GetSafeHwnd().Present(GetClientRect());
}

LResult LoadingWnd::OnWindowMessage(MessageId msg, WParam wParam, LParam lParam) {
    const CPoint point(ParamX(lParam), ParamY(lParam));
    switch (msg) {
        case Msg::Paint:
            DrawWindow();
            return 1;
        case Msg::EraseBackground:
            return 1;
        case Msg::Timer:
            if (wParam == kFrameTimer) {
                Tick();
                return 1;
            }
            break;
        case Msg::MouseMove: {
            // State 2 means the button is pressed while the pointer is inside, 1 is hover, and 0
            // is outside. The window redraws only when the state changes.
            const int state = CloseRect().PtInRect(point) ? ((wParam & MouseKey::Left) ? 2 : 1) : 0;
            if (state != closeState_) {
                closeState_ = state;
                DrawWindow();
            }
            return 1;
        }
        case Msg::LButtonDown:
            if (CloseRect().PtInRect(point)) {
                closeState_ = 2;
                DrawWindow();
            }
            return 1;
        case Msg::LButtonUp:
            // A close happens only when the press and the release are both inside the button.
            // Close is posted, so it runs after this handler returns.
            if (closeState_ == 2 && CloseRect().PtInRect(point)) {
                closeState_ = 0;
                PostMessageW(Msg::Close);
            }
            return 1;
        default:
            break;
    }
    return CallPreviousProc(msg, wParam, lParam);
}

}  // namespace Orv
