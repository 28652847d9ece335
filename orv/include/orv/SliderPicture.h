#pragma once

#include <memory>

#include "orv/MPicture.h"

namespace Orv {

namespace detail {
class Picture;
}

// Direction in which a slider picture reveals itself.
enum SLIDER_MODE {
    SLIDER_MODE_NONE = 0,
    SLIDER_MODE_HORIZONTAL = 1,        // from the left edge to the right
    SLIDER_MODE_VERTICAL = 2,          // from the top edge down
    SLIDER_MODE_HORIZONTAL_RIGHT = 3,  // from the right edge to the left
};

// A picture that slides into view: while running, each animation tick reveals another hundredth of it
// and the rest of the control shows a plain light fill. Once it is not running it hides itself after
// drawing, so it is shown again (SetVisible) before each run.
class ORV_API CSliderPicture : public MControlFont {
public:
    CSliderPicture(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
    ~CSliderPicture() override;

    const wchar_t* GetClassNameW() override;
    void DrawControl(Canvas& canvas, CRect clip) override;
    int OnControlTimer() override;
    int IsTimerActive() override;

    int SetImage(const wchar_t* file, int frames) override;
    int SetImage(unsigned resId, CString resType, int frames) override;
    CPoint GetImageSize() const;
    int SetShowMode(enumShowMode mode, int param = 4);
    void SetShowModeMID(int left, int top, int right, int bottom);
    void SetCustomRect(CRect source);

    // Starts (run 1) or stops a slide from its start; ignored when disabled or for an unknown mode.
    void SetRun(int run, SLIDER_MODE mode);
    int IsRun() const { return m_run; }
    // The part of the control (window coordinates) that shows the picture now.
    CRect GetRevealedRect() const;

private:
    std::unique_ptr<detail::Picture> m_picture;
    int m_run = 0;
    SLIDER_MODE m_mode = SLIDER_MODE_NONE;
    int m_ticks = 0;
    int m_ticksPerStep = 1;
    int m_position = 0;
    int m_final = 0;
};

}  // namespace Orv
