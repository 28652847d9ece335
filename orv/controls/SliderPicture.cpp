/*
 * CSliderPicture reveals a picture gradually. SetRun picks a direction and starts a slide, and
 * each timer step moves the revealed edge forward. DrawControl copies the revealed band from a
 * cached bitmap and paints the rest with a flat fill. The picture is drawn into the cache only
 * when the cache is invalid or its size no longer fits the control, so moving the edge needs no
 * redraw of the picture. Loading and show-mode changes go to detail::Picture and then repaint.
 */
#include "orv/SliderPicture.h"

#include <algorithm>

#include "controls/PictureDrawing.h"

namespace Orv {

namespace {

constexpr Argb kHiddenFill = 0xFFF2F2F2;

}  // namespace

CSliderPicture::CSliderPicture(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, visible, enabled), m_picture(std::make_unique<detail::Picture>()) {
    SetRunTimer(1);
}

CSliderPicture::~CSliderPicture() = default;

const wchar_t* CSliderPicture::GetClassNameW() {
    return L"CSliderPicture";
}

int CSliderPicture::SetImage(const wchar_t* file, int frames) {
    const bool loaded = m_picture->LoadFile(file, frames);
    UpdateControl(1, 0);
    return loaded ? 1 : 0;
}

int CSliderPicture::SetImage(unsigned resId, CString, int frames) {
    const bool loaded = m_picture->LoadResource(resId, frames);
    UpdateControl(1, 0);
    return loaded ? 1 : 0;
}

CPoint CSliderPicture::GetImageSize() const {
    return m_picture->FrameSize();
}

int CSliderPicture::SetShowMode(enumShowMode mode, int param) {
    if (!m_picture->SetShowMode(mode, param)) return 0;
    UpdateControl(1, 0);
    return 1;
}

void CSliderPicture::SetShowModeMID(int left, int top, int right, int bottom) {
    if (m_picture->SetBorders(left, top, right, bottom)) UpdateControl(1, 0);
}

void CSliderPicture::SetCustomRect(CRect source) {
    if (m_picture->SetCustomRect(source)) UpdateControl(1, 0);
}

void CSliderPicture::SetRun(int run, SLIDER_MODE mode) {
    // A disabled control ignores the call, so no slide starts or stops.
    if (!IsEnabled()) return;
    const CRect rect = GetRect();
    // Horizontal mode reveals from the left edge and vertical from the top. HORIZONTAL_RIGHT
    // reveals from the right edge leftwards, with its position counting down from the width to 0.
    switch (mode) {
        case SLIDER_MODE_HORIZONTAL:
            m_position = 0;
            m_final = rect.Width();
            break;
        case SLIDER_MODE_VERTICAL:
            m_position = 0;
            m_final = rect.Height();
            break;
        case SLIDER_MODE_HORIZONTAL_RIGHT:
            m_position = rect.Width();
            m_final = 0;
            break;
        default:
            return;  // nothing would ever end such a slide
    }
    m_mode = mode;
    // Each call restarts from the first position, even when a slide is already running.
    m_ticks = 0;
    const int wasRunning = m_run;
    m_run = run ? 1 : 0;
    if (m_run) AddMTimer();
    // A repaint is requested only when the running flag flips; while running, the timer repaints
    // at every step.
    if (m_run != wasRunning) UpdateControl(1, 0);
}

int CSliderPicture::IsTimerActive() {
    return m_run && IsVisible();
}

int CSliderPicture::OnControlTimer() {
    if (!m_run || !IsVisible()) return 0;
    // The edge moves only every m_ticksPerStep timer ticks, and the ticks in between still report
    // the timer as handled.
    if (++m_ticks < m_ticksPerStep) return 1;
    m_ticks = 0;
    const CRect rect = GetRect();
    // A hundredth of the span per step, at least a pixel so that a small control still gets there.
    const int span = m_mode == SLIDER_MODE_VERTICAL ? rect.Height() : rect.Width();
    // Example: a 250-wide control steps 2 pixels and reaches the end in 125 steps, while an
    // 80-wide one steps 1 pixel.
    const int step = std::max(span / 100, 1);
    if (m_mode == SLIDER_MODE_HORIZONTAL_RIGHT)
        m_position = std::max(m_position - step, m_final);
    else
        m_position = std::min(m_position + step, m_final);
    // The min and max keep the last step from overshooting, so the position lands exactly on
    // m_final and the run stops.
    if (m_position == m_final) m_run = 0;
    // The picture itself is unchanged: only the revealed band moves, so the cache stays.
    UpdateControl(0, 0);
    return 1;
}

CRect CSliderPicture::GetRevealedRect() const {
    const CRect rect = GetRect();
    switch (m_mode) {
        case SLIDER_MODE_HORIZONTAL:
            return CRect(rect.left, rect.top, rect.left + std::clamp(m_position, 0, rect.Width()),
                         rect.bottom);
        case SLIDER_MODE_VERTICAL:
            return CRect(rect.left, rect.top, rect.right,
                         rect.top + std::clamp(m_position, 0, rect.Height()));
        case SLIDER_MODE_HORIZONTAL_RIGHT:
            return CRect(rect.left + std::clamp(m_position, 0, rect.Width()), rect.top, rect.right,
                         rect.bottom);
        default:
            return rect;  // never started: the whole picture
    }
}

void CSliderPicture::DrawControl(Canvas& canvas, CRect) {
    const CRect rect = GetRect();
    if (canvas.IsNull() || rect.IsRectEmpty()) return;
    Bitmap& cache = GetMemBitmap();
    // The cached picture is rebuilt when GetUpdate reports zero or the cache size no longer
    // matches the control.
    if (!GetUpdate() || cache.Width() != rect.Width() || cache.Height() != rect.Height()) {
        UpdateMemDC(canvas, rect.Width(), rect.Height());
        if (!cache.IsNull()) {
            Canvas inside(cache);
            // The cache canvas is shifted so that the picture, drawn in the control's own
            // coordinates, lands at the cache origin.
            inside.Translate(-rect.left, -rect.top);
            int h = 0, v = 0;
            GetAlignment(h, v);
            m_picture->Draw(inside, rect, h, v);
        }
    }
    const CRect shown = CRect::Intersect(GetRevealedRect(), rect);
    if (shown.IsRectEmpty()) {
        canvas.FillRect(rect, kHiddenFill);
    } else {
        // Everything around the revealed band: above, below, then left and right of it.
        const CRect rest[] = {
            CRect(rect.left, rect.top, rect.right, shown.top),
            CRect(rect.left, shown.bottom, rect.right, rect.bottom),
            CRect(rect.left, shown.top, shown.left, shown.bottom),
            CRect(shown.right, shown.top, rect.right, shown.bottom),
        };
        for (const CRect& part : rest)
            if (!part.IsRectEmpty()) canvas.FillRect(part, kHiddenFill);
        if (!cache.IsNull()) {
            // The cache is indexed from the control's corner. For a control at (100, 50) showing x
            // 100 to 160, the source is x 0 to 60.
            const CRect source(shown.left - rect.left, shown.top - rect.top, shown.right - rect.left,
                               shown.bottom - rect.top);
            canvas.DrawBitmap(cache, source, RectF(shown));
        }
    }
    if (!m_run && IsVisible()) {
        SetControlVisible(0);
        UpdateControl(1, 1);
    }
}

}  // namespace Orv
