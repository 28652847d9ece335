#pragma once

#include <memory>

#include "orv/MControlFont.h"

namespace Orv {

namespace detail {
class OwnedImage;
}

// A progress bar in one of three looks: a background and a foreground image (nine-grids with 12-pixel
// side borders), else the two-frame state image, else a thin line with a 3-pixel bar in the accent
// colour. Running, it counts up by itself and starts over at the maximum (a busy indicator).
class ORV_API MProgress : public MControlFont {
public:
    MProgress(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
    ~MProgress() override;

    const wchar_t* GetClassNameW() override;
    void DrawControl(Canvas& canvas, CRect clip) override;
    int OnControlTimer() override;
    int IsTimerActive() override;

    // Values above the maximum become the maximum; negative values are ignored. Nothing changes while
    // disabled. Returns the progress after the call.
    int SetProgress(int value);
    int GetProgress() const { return m_progress; }
    // A negative maximum counts as 0, which shows an empty bar; the progress is cut to the new maximum.
    void SetMaxProgress(int maximum);
    int GetMaxProgress() const { return m_maximum; }
    // Stores the run flag and, when start lies in 0..maximum, the progress; ignored while disabled.
    // Returns the run flag.
    int SetRun(int run, int start);
    int IsRun() const { return m_run; }
    void EnableShowText(int show);
    // The text shown with EnableShowText: the title, the progress and "%" when the maximum is 100.
    CString GetProgressText();
    // Width of the filled part of the bar in pixels.
    int GetBarWidth() const;

    // Files are relative to the skin folder; false (and no such image) when they cannot be loaded.
    bool SetBackGroundImage(CString file);
    bool SetBackGroundImage(unsigned resId);
    bool SetForeGroundImage(CString file);
    bool SetForeGroundImage(unsigned resId);

private:
    TextLayout m_textLayout;
    void DrawImages(Canvas& canvas, const CRect& rect);
    void DrawStateImage(Canvas& canvas, const CRect& rect);
    void DrawLine(Canvas& canvas, const CRect& rect);
    void DrawProgressText(Canvas& canvas, const CRect& rect);

    std::unique_ptr<detail::OwnedImage> m_background;
    std::unique_ptr<detail::OwnedImage> m_foreground;
    int m_run = 0;
    int m_ticks = 0;
    int m_ticksPerStep = 3;
    int m_maximum = 100;
    int m_progress = 0;
    int m_showText = 0;
};

}  // namespace Orv
