/*
 * Three MButton variants that draw extra status on each state slot. UpgradeButton adds a red badge
 * with "1" while its status is non-zero. DownloadButton replaces its face with a single-slot
 * progress bar and percent text while the percent is above zero. CTimerButton shows a ten-second
 * countdown in its title and sends NOTIFY_CLICK itself when the countdown ends. Each setter
 * redraws only when its value actually changes.
 */
#include "orv/StatusButtons.h"

#include <algorithm>

#include "orv/Canvas.h"
#include "orv/Format.h"
#include "orv/Notify.h"

namespace Orv {

namespace {

constexpr Argb kBadge = 0xFFFF0000;
constexpr int kBadgeSize = 16;
// Countdown length in milliseconds; SecondsLeft shows it in whole seconds.
constexpr int kCountdownMs = 10000;

}  // namespace

UpgradeButton::UpgradeButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text, int visible,
                             int enabled)
    : MButton(parent, id, rect, text, visible, enabled) {}

const wchar_t* UpgradeButton::GetClassNameW() {
    return L"UpgradeButton";
}

void UpgradeButton::SetUpgradeStatus(int status) {
    if (status == m_status) return;
    m_status = status;
    UpdateControl(1, 0);
}

// The badge is a 16 px circle in the top-right corner of every slot, with "1" drawn over it in an
// 8 px font.
void UpgradeButton::DrawSlot(Canvas& canvas, int slot, const CRect& box) {
    MButton::DrawSlot(canvas, slot, box);
    if (!m_status) return;
    canvas.FillEllipse(RectF(box.right - kBadgeSize, box.top, kBadgeSize, kBadgeSize), kBadge);
    const CRect mark(box.right - 15, box.top + 1, box.right + 1, box.top + 17);
    CString one = L"1";
    TextLayout& layout = TitleLayout(one, mark.Width(), TextAlign::Center);
    Font font = GetFont();
    font.pixelSize = 8;
    layout.SetFont(font);
    canvas.DrawText(layout, mark.left - 1, mark.top + (mark.Height() - layout.Size().y) / 2 - 1,
                    GetTextColor());
}

DownloadButton::DownloadButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text, int visible,
                               int enabled)
    : MButton(parent, id, rect, text, visible, enabled) {}

const wchar_t* DownloadButton::GetClassNameW() {
    return L"DownloadButton";
}

// While a download runs there is only one slot, so slot 0 is always shown.
int DownloadButton::ShownSlot() {
    return m_percent > 0 ? 0 : GetState();
}

void DownloadButton::SetDownloadProcess(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent == m_percent) return;
    m_percent = percent;
    // One slot while the download runs (nothing to hover or press), the four states otherwise.
    SetSlotCount(m_percent > 0 ? 1 : 4);
    UpdateControl(1, 0);
}

// The fill is relative to (0,0); DrawSlot offsets it into the box. The product is taken in 64 bits
// to avoid overflow: width 200 at 37% gives 74 px.
CRect DownloadButton::FillRect() const {
    const CRect r = GetRect();
    return CRect(0, 0, int(std::int64_t(r.Width()) * m_percent / 100), r.Height());
}

void DownloadButton::DrawSlot(Canvas& canvas, int slot, const CRect& box) {
    if (m_percent <= 0) {
        MButton::DrawSlot(canvas, slot, box);
        return;
    }
    // Frame 0 of the strip is the track and frame 1 is the fill. At small percents the fill can be
    // 0 px wide (width 50 at 1%), and then it is skipped.
    DrawStripFrame(canvas, GetStateImage(), GetFrames(), 0, box, GetFrameSize());
    CRect fill = FillRect();
    fill.OffsetRect(box.left, box.top);
    if (!fill.IsRectEmpty()) DrawStripFrame(canvas, GetStateImage(), GetFrames(), 1, fill, GetFrameSize());
    DrawTitle(canvas, box, GetTextColor(), TextAlign::Center, Format(L"%d%%", m_percent));
}

CTimerButton::CTimerButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text, int visible,
                           int enabled)
    : MButton(parent, id, rect, text, visible, enabled) {
    SetRunTimer(1);
    SetFrameSize(4);
}

const wchar_t* CTimerButton::GetClassNameW() {
    return L"CTimerButton";
}

// Ignored while disabled. Both starting and stopping restart the clock; only starting adds the
// timer.
void CTimerButton::SetRun(int run) {
    if (!IsEnabled()) return;
    m_run = run ? 1 : 0;
    m_start = Now();
    m_shownSeconds = SecondsLeft();
    if (m_run) AddMTimer();
    UpdateControl(1, 0);
}

// Elapsed time is capped at the countdown, and seconds left are whole seconds rounded down. At 0
// or 999 ms it shows 10, at 3400 ms it shows 7, and once 10000 ms have passed it shows 0.
int CTimerButton::SecondsLeft() const {
    const std::uint64_t elapsed = Now() - m_start;
    return int(kCountdownMs / 1000 - std::int64_t(std::min<std::uint64_t>(elapsed, kCountdownMs)) / 1000);
}

// While running, the title gets a suffix, such as "OK(7s)".
CString CTimerButton::GetShownTitle() const {
    const CString title = const_cast<CTimerButton*>(this)->GetTitle();
    if (!m_run) return title;
    return Format(L"%s(%ds)", title.c_str(), SecondsLeft());
}

int CTimerButton::IsTimerActive() {
    return m_run && IsVisible() ? 1 : 0;
}

// After more than 10000 ms the countdown stops and the button sends NOTIFY_CLICK as if pressed.
// The return value is 1 only when something must be redrawn.
int CTimerButton::OnControlTimer() {
    if (!m_run || !IsVisible()) return 0;
    if (Now() - m_start > std::uint64_t(kCountdownMs)) {
        m_run = 0;
        UpdateControl(1, 0);
        SendMessageW(NOTIFY_CLICK);
        return 1;
    }
    // Only a new second changes what is drawn.
    const int seconds = SecondsLeft();
    if (seconds == m_shownSeconds) return 0;
    m_shownSeconds = seconds;
    UpdateControl(1, 0);
    return 1;
}

void CTimerButton::DrawSlot(Canvas& canvas, int slot, const CRect& box) {
    DrawStripFrame(canvas, GetStateImage(), GetFrames(), slot, box, GetFrameSize());
    CRect text = TitleBox(box);
    // Slot 2 nudges the text by 1 px, and slot 3 draws it grey.
    if (slot == 2) text.OffsetRect(1, 1);
    DrawTitle(canvas, text, slot == 3 ? 0xFF808080 : GetTextColor(), TextAlign::Center, GetShownTitle());
}

}  // namespace Orv
