#pragma once

#include "orv/Image.h"
#include "orv/MWindow.h"

namespace Orv {

// A small window that animates while something long runs: the skin's spinner (a GIF, or an image strip
// of equal frames side by side), the logo, and a close button at the top right. It animates itself from
// a window timer and draws every frame into its own back buffer.
class ORV_API LoadingWnd : public MWindow {
public:
    static constexpr unsigned kFrameTimer = 100;
    static constexpr unsigned kTickMs = 18;
    // An image strip shows each frame for this many ticks (about 14 frames a second).
    static constexpr int kStripTicks = 4;

    LoadingWnd();
    ~LoadingWnd() override;

    LResult OnWindowMessage(MessageId msg, WParam wParam, LParam lParam) override;
    int OnInitDialog() override;

    // Loads loading/loading.gif (or, without it, the strip loading/loading.png) and logo/logo_loading.png
    // from the skin folder and makes the window at rect (screen coordinates), owned by parent, hidden.
    WindowHandle CreateDlg(WindowHandle parent, CRect rect);
    bool LoadBKImage(const CString& file);
    void SetBackMode(int mode, int param);
    // A strip of `frames` equal frames; refused (false, no animation) for a missing file, frames < 1 or a
    // strip narrower than its frame count.
    bool LoadAnimateImage(const CString& file, int frames);
    // The frames of a GIF with their own delays; false for a missing or broken file.
    bool LoadGifImage(const CString& file);
    void DrawWindow();

    // One timer tick: the frame advances when its time has come. Nothing moves without frames.
    void Tick();
    int GetFrameCount() const { return frames_; }
    int GetCurrentFrame() const { return frame_; }
    // Paints the window as it appears into target (sized to the window); for the gallery and tests.
    void Render(Bitmap& target);

private:
    int TicksForFrame(int frame) const;
    CRect CloseRect() const;

    Image animation_;
    bool strip_ = false;
    int frames_ = 0;
    int frame_ = 0;
    int ticks_ = 0;
    Image background_;
    int backMode_ = 0;
    int backParam_ = 0;
    Image logo_;
    Image close_;
    int closeState_ = 0;  // 0 normal, 1 hover, 2 pressed
};

}  // namespace Orv
