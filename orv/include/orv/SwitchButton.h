#pragma once

#include <memory>

#include "orv/ButtonBase.h"

namespace Orv {

// An on/off switch drawn from two strips of its own (on and off). A release inside after a press flips it
// and sends NOTIFY_CLICK with the new state as lParam; so do Space and Enter after keyboard focus.
class ORV_API CSwitchButton : public ButtonBase {
public:
    CSwitchButton(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
    ~CSwitchButton() override;
    const wchar_t* GetClassNameW() override;
    void SetControlEnabled(int enabled) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;

    // 0 when either strip cannot be loaded; the switch then draws the strips it has.
    int SetImage(const wchar_t* onFile, const wchar_t* offFile, int frames);
    using ButtonBase::SetImage;
    int GetCheck() const { return m_check; }
    // No enabled test: the program sets the switch from the device's state whatever the user may do.
    void SetCheck(int check);

protected:
    void DrawSlot(Canvas& canvas, int slot, const CRect& box) override;
    int OnKeyPress() override;

private:
    void Toggle();

    std::unique_ptr<detail::OwnedImage> m_on;
    std::unique_ptr<detail::OwnedImage> m_off;
    int m_check = 0;
    bool m_pressing = false;
};

}  // namespace Orv
