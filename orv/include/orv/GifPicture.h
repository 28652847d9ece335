#pragma once

#include "orv/Image.h"
#include "orv/MControlFont.h"

namespace Orv {

// An animated picture (a GIF), stretched over the control. It shows one frame after another, each for five
// animation ticks; the delays stored in the file are not used. With hover activation it plays only while
// the pointer is over it. The control owns its image: every frame is needed, and the window's image
// cache keeps only the first.
class ORV_API CGifPicture : public MControlFont {
public:
    CGifPicture(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
    ~CGifPicture() override;

    const wchar_t* GetClassNameW() override;
    void DrawControl(Canvas& canvas, CRect clip) override;
    int OnControlTimer() override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int IsTimerActive() override;

    // A file relative to the skin folder (or absolute); the frame count comes from the file itself.
    // 1 when it loaded, else 0 and only the background remains. Stops a running animation that the new
    // image cannot continue.
    int SetImage(const wchar_t* file, int frames) override;
    // One of the library's embedded images.
    int SetImage(unsigned resId, CString resType, int frames) override;
    // Takes the image; the same outcome as SetImage.
    int OnSetImage(Image image);

    // Only an image of more than one frame animates.
    bool IsAnimate() const { return m_image.FrameCount() > 1; }
    // 0 (and nothing changes) for a still image; else sets the frame (one outside the image means 0) and
    // the run flag, repaints and returns 1.
    int SetRunState(int run, int frame);
    int IsRun() const { return m_run; }
    void SetMouseMoveActive(bool active) { m_hoverActive = active; }
    int GetFrameCount() const { return m_image.FrameCount(); }
    int GetActiveFrame() const { return m_frame; }
    // The next frame, after the last the first; repaints.
    void ActiveNextFrame();
    // 0 for a frame outside the image; else shows it and returns 1.
    int SelectActiveFrame(int frame);

private:
    Image m_image;
    int m_frame = 0;
    int m_run = 0;
    int m_ticks = 0;
    bool m_hoverActive = false;
};

}  // namespace Orv
