/*
 * A picture control that shows one frame of a possibly multi-frame image, stretched over its rect.
 * While running, it advances to the next frame once every kTicksPerFrame timer ticks. Each new
 * image, whether from a file or a resource, restarts at frame 0. SetRunState starts or stops the
 * run. When m_hoverActive is set, the pointer entering or leaving the control does this instead.
 */
#include "orv/GifPicture.h"

#include "orv/Canvas.h"
#include "orv/Render.h"
#include "orv/ResourceCache.h"

namespace Orv {

namespace {

// Timer ticks per frame step: with 5, the frame changes on every fifth OnControlTimer call.
constexpr int kTicksPerFrame = 5;

}  // namespace

CGifPicture::CGifPicture(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, visible, enabled) {
    SetRunTimer(1);
}

CGifPicture::~CGifPicture() = default;

const wchar_t* CGifPicture::GetClassNameW() {
    return L"CGifPicture";
}

int CGifPicture::SetImage(const wchar_t* file, int) {
    if (!file || !*file) return OnSetImage(Image());
    const CString name(file);
    return OnSetImage(MRender::LoadImageFromFile(name.front() == L'/' ? name : GetSkinFolder() + name));
}

int CGifPicture::SetImage(unsigned resId, CString, int) {
    return OnSetImage(MRender::LoadImageFromIDResource(resId));
}

int CGifPicture::OnSetImage(Image image) {
    m_image = std::move(image);
    m_frame = 0;
    m_ticks = 0;
    // An image that does not animate cannot stay in the running state.
    if (!IsAnimate()) m_run = 0;
    UpdateControl(1, 0);
    return m_image.IsEmpty() ? 0 : 1;
}

int CGifPicture::SetRunState(int run, int frame) {
    if (!IsAnimate()) return 0;
    // A frame out of range falls back to 0, and the tick count restarts so the first step takes a
    // full period.
    m_frame = frame >= 0 && frame < m_image.FrameCount() ? frame : 0;
    m_run = run ? 1 : 0;
    m_ticks = 0;
    if (m_run) AddMTimer();
    UpdateControl(1, 0);
    return 1;
}

void CGifPicture::ActiveNextFrame() {
    if (m_image.IsEmpty()) return;
    // Wraps around: with 3 frames, frame 2 steps to 0.
    m_frame = (m_frame + 1) % m_image.FrameCount();
    UpdateControl(1, 0);
}

int CGifPicture::SelectActiveFrame(int frame) {
    if (frame < 0 || frame >= m_image.FrameCount()) return 0;
    if (frame != m_frame) {
        m_frame = frame;
        UpdateControl(1, 0);
    }
    return 1;
}

int CGifPicture::IsTimerActive() {
    return m_run && IsVisible() && IsAnimate();
}

int CGifPicture::OnControlTimer() {
    if (!m_run || !IsVisible()) return 0;
    // Counts ticks and resets the counter on each step, so every frame is shown for the same
    // number of ticks.
    if (++m_ticks >= kTicksPerFrame) {
        m_ticks = 0;
        ActiveNextFrame();
    }
    return 1;
}

int CGifPicture::OnControlMouseMove(unsigned, CPoint point) {
    const bool inside = GetRect().PtInRect(point);
    // While hover control is off, disabled or pressed, only the hit result is reported.
    if (!m_hoverActive || !IsEnabled() || IsPressed()) return inside ? 1 : 0;
    // Only a change of side starts or stops it: restarting on every move would hold the first frame.
    if (inside && !m_run)
        SetRunState(1, 0);
    else if (!inside && m_run)
        SetRunState(0, 0);
    return inside ? 1 : 0;
}

void CGifPicture::DrawControl(Canvas& canvas, CRect) {
    DrawCached(canvas, [this](Canvas& cache) {
        const Bitmap& frame = m_image.Frame(m_frame).bitmap;
        if (frame.IsNull()) return;
        cache.DrawBitmap(frame, CRect(0, 0, frame.Width(), frame.Height()), RectF(GetRect()));
    });
}

}  // namespace Orv
