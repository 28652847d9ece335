#pragma once

#include <cstdint>

#include "orv/MButton.h"

namespace Orv {

// A push button that carries a red "1" badge in its top-right corner while an upgrade is waiting.
class ORV_API UpgradeButton : public MButton {
public:
    UpgradeButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text = L"", int visible = 1,
                  int enabled = 1);
    const wchar_t* GetClassNameW() override;
    void SetUpgradeStatus(int status);
    int GetUpgradeStatus() const { return m_status; }

protected:
    void DrawSlot(Canvas& canvas, int slot, const CRect& box) override;

private:
    int m_status = 0;
};

// A push button that turns into a progress bar while a download runs: above 0 % one slot is always shown,
// frame 0 of the strip over the whole button, frame 1 over the done part, and the percentage.
class ORV_API DownloadButton : public MButton {
public:
    DownloadButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text = L"", int visible = 1,
                   int enabled = 1);
    const wchar_t* GetClassNameW() override;
    int ShownSlot() override;
    // Clamped to 0..100.
    void SetDownloadProcess(int percent);
    int GetDownloadProcess() const { return m_percent; }
    // The filled part at the current percentage, relative to the button.
    CRect FillRect() const;

protected:
    void DrawSlot(Canvas& canvas, int slot, const CRect& box) override;

private:
    int m_percent = 0;
};

// A countdown: once run, its title reads "title(Ns)" for ten seconds, then it clicks itself and stops.
// Ticks come from the animation timer, which the button joins when run.
class ORV_API CTimerButton : public MButton {
public:
    CTimerButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text = L"", int visible = 1,
                 int enabled = 1);
    const wchar_t* GetClassNameW() override;
    int OnControlTimer() override;
    int IsTimerActive() override;
    // Ignored while disabled; a non-zero value starts the countdown from now.
    void SetRun(int run);
    int IsRun() const { return m_run; }
    // The title as drawn now.
    CString GetShownTitle() const;

protected:
    void DrawSlot(Canvas& canvas, int slot, const CRect& box) override;

private:
    int SecondsLeft() const;

    int m_run = 0;
    std::uint64_t m_start = 0;
    int m_shownSeconds = -1;
};

}  // namespace Orv
