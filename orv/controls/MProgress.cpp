/*
 * A progress bar showing m_progress out of m_maximum, in one of three looks chosen at each draw.
 * Foreground and background images are drawn as grids with stretchable middles. Otherwise a
 * two-frame state image is used, or else a thin line with a bar in the selection colour. While
 * running, the control's timer advances the progress one step each m_ticksPerStep ticks and wraps
 * back to zero. Text with the title and value can be drawn over the top.
 */
#include "orv/MProgress.h"

#include <algorithm>

#include "controls/PictureDrawing.h"
#include "orv/Format.h"
#include "orv/Manager.h"

namespace Orv {

namespace {

constexpr int kImageBorder = 12;
constexpr int kStateBarHeight = 14;
constexpr int kStateCorner = 2;
constexpr Argb kLineColour = 0x64050505;
constexpr int kTextBoxWidth = 60;
constexpr int kTextBoxHeight = 20;

}  // namespace

MProgress::MProgress(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, visible, enabled),
      m_background(std::make_unique<detail::OwnedImage>()),
      m_foreground(std::make_unique<detail::OwnedImage>()) {
    SetRunTimer(1);
    SetTextColor(0xFFFFFFFF);
    SetAlignment(DT_CENTER);
}

MProgress::~MProgress() = default;

const wchar_t* MProgress::GetClassNameW() {
    return L"MProgress";
}

int MProgress::SetProgress(int value) {
    // Disabled controls and negative values leave the progress as is, and the current value is
    // returned either way.
    if (!IsEnabled() || value < 0) return m_progress;
    value = std::min(value, m_maximum);
    if (value != m_progress) {
        m_progress = value;
        UpdateControl(1, 0);
    }
    return m_progress;
}

void MProgress::SetMaxProgress(int maximum) {
    // A negative maximum becomes 0, and the progress is pulled down so it never exceeds the
    // maximum.
    maximum = std::max(maximum, 0);
    if (maximum == m_maximum) return;
    m_maximum = maximum;
    m_progress = std::min(m_progress, m_maximum);
    UpdateControl(1, 0);
}

int MProgress::SetRun(int run, int start) {
    if (!IsEnabled()) return m_run;
    bool changed = (run ? 1 : 0) != m_run;
    m_run = run ? 1 : 0;
    // A start outside [0, m_maximum] is ignored, and the current progress is kept.
    if (start >= 0 && start <= m_maximum && start != m_progress) {
        m_progress = start;
        changed = true;
    }
    // The timer is added on every call made while running, not only when running starts.
    if (m_run) AddMTimer();
    if (changed) UpdateControl(1, 0);
    return m_run;
}

void MProgress::EnableShowText(int show) {
    if (!show == !m_showText) return;
    m_showText = show ? 1 : 0;
    UpdateControl(1, 0);
}

int MProgress::IsTimerActive() {
    return m_run && IsVisible();
}

int MProgress::OnControlTimer() {
    if (!m_run || !IsVisible()) return 0;
    // Intermediate ticks report handled without redrawing.
    if (++m_ticks < m_ticksPerStep) return 1;
    m_ticks = 0;
    // The value wraps before reaching the maximum. For example, with a maximum of 100, progress 99
    // goes to 0, so a running bar never shows full.
    m_progress = m_progress + 1 >= m_maximum ? 0 : m_progress + 1;
    UpdateControl(1, 0);
    return 1;
}

CString MProgress::GetProgressText() {
    return Format(L"%s%d%s", GetTitle(), m_progress, m_maximum == 100 ? L"%" : L"");
}

int MProgress::GetBarWidth() const {
    if (m_maximum <= 0) return 0;
    // In 64 bits: a wide control times a large progress overflows an int.
    return int(static_cast<long long>(GetRect().Width()) * m_progress / m_maximum);
}

bool MProgress::SetBackGroundImage(CString file) {
    const bool loaded = m_background->LoadFile(file.c_str(), 1);
    UpdateControl(1, 0);
    return loaded;
}

bool MProgress::SetBackGroundImage(unsigned resId) {
    const bool loaded = m_background->LoadResource(resId, 1);
    UpdateControl(1, 0);
    return loaded;
}

bool MProgress::SetForeGroundImage(CString file) {
    const bool loaded = m_foreground->LoadFile(file.c_str(), 1);
    UpdateControl(1, 0);
    return loaded;
}

bool MProgress::SetForeGroundImage(unsigned resId) {
    const bool loaded = m_foreground->LoadResource(resId, 1);
    UpdateControl(1, 0);
    return loaded;
}

void MProgress::DrawImages(Canvas& canvas, const CRect& rect) {
    // Only the left and right 12 pixels keep their size, and the middle stretches.
    const Borders sides{kImageBorder, 0, kImageBorder, 0};
    if (!m_background->IsEmpty())
        detail::DrawFrameGrid(canvas, m_background->GetBitmap(), m_background->FrameRect(0), rect, sides);
    const int bar = GetBarWidth();
    if (m_progress == 0 || bar <= 0) return;
    const Bitmap& fore = m_foreground->GetBitmap();
    // A bar at least as wide as both borders gets the same grid treatment as the background.
    if (bar >= kImageBorder) {
        detail::DrawFrameGrid(canvas, fore, m_foreground->FrameRect(0),
                              CRect(rect.left, rect.top, rect.left + bar, rect.bottom), sides);
        return;
    }
    // Too narrow for the two borders: the image's own left end, unscaled.
    const CRect source(0, 0, std::min(bar, fore.Width()), std::min(fore.Height(), rect.Height()));
    if (!source.IsRectEmpty())
        canvas.DrawBitmap(fore, source, RectF(rect.left, rect.top, source.Width(), source.Height()));
}

void MProgress::DrawStateImage(Canvas& canvas, const CRect& rect) {
    const Bitmap& strip = *GetStateImage();
    // The look is always a strip of two frames, whatever frame count the image was set with.
    const int frameWidth = strip.Width() / 2;
    const Borders corners{kStateCorner, kStateCorner, kStateCorner, kStateCorner};
    // The bar is at most 14 pixels tall, drawn at the top, and a shorter control uses its full
    // height.
    const int bottom = rect.top + std::min(kStateBarHeight, rect.Height());
    detail::DrawFrameGrid(canvas, strip, CRect(0, 0, frameWidth, strip.Height()),
                          CRect(rect.left, rect.top, rect.right, bottom), corners);
    // The second frame is drawn over the first, up to the bar width, using 2-pixel corners.
    detail::DrawFrameGrid(canvas, strip, CRect(frameWidth, 0, 2 * frameWidth, strip.Height()),
                          CRect(rect.left, rect.top, rect.left + GetBarWidth(), bottom), corners);
}

void MProgress::DrawLine(Canvas& canvas, const CRect& rect) {
    // The caller clips to the control, so a control lower than the bar loses the bar's top rows only.
    const int h = rect.Height();
    // A one-pixel track, starting one pixel in, lies two pixels above the bottom.
    canvas.FillRect(CRect(rect.left + 1, rect.top + h - 2, rect.right, rect.top + h - 1), kLineColour);
    // The bar covers the last three rows, from the left edge to the bar width.
    const CRect bar(rect.left, rect.top + h - 3, rect.left + GetBarWidth(), rect.bottom);
    if (!bar.IsRectEmpty()) canvas.FillRect(bar, Manager::GetSelectColor());
}

void MProgress::DrawProgressText(Canvas& canvas, const CRect& rect) {
    // A 60 by 20 box is centred horizontally at the top of the control.
    const CRect box(rect.left + (rect.Width() - kTextBoxWidth) / 2, rect.top,
                    rect.left + (rect.Width() - kTextBoxWidth) / 2 + kTextBoxWidth,
                    rect.top + kTextBoxHeight);
    // Kept between renders: laying text out costs far more than drawing it, and it only changes with it.
    TextLayout& layout = m_textLayout;
    layout.SetFont(GetFont());
    layout.SetText(GetProgressText());
    layout.SetWidth(kTextBoxWidth);
    layout.SetAlign(TextAlign::Center);
    const int y = box.top + (kTextBoxHeight - layout.Size().y) / 2;
    // Clipping to the overlap keeps text in a small control from spilling outside it.
    canvas.PushClip(CRect::Intersect(box, rect));
    canvas.DrawText(layout, box.left, y, GetTextColor());
    canvas.PopClip();
}

void MProgress::DrawControl(Canvas& canvas, CRect) {
    DrawCached(canvas, [this](Canvas& cache) {
        const CRect rect = GetRect();
        cache.PushClip(rect);
        // The foreground image decides the look. A background image on its own is not drawn.
        if (!m_foreground->IsEmpty())
            DrawImages(cache, rect);
        else if (GetStateImage())
            DrawStateImage(cache, rect);
        else
            DrawLine(cache, rect);
        if (m_showText) DrawProgressText(cache, rect);
        cache.PopClip();
    });
}

}  // namespace Orv
