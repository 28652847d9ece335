#pragma once

#include "orv/MDialog.h"
#include "orv/MPicture.h"

namespace vantrel {

// The small modal window with the loading animation, shown over the main window while the worker does a
// long device task. It has no button and ignores its input: it ends when its owner calls DoOK on it (the
// close of the task it waits for) or when the owner goes away.
//
// The animation is the skin's strip of equal frames (loading/loading.png), stepped by a window timer of
// the dialog's own: the strip is rendered from the drawing at build time, keeps its soft edges, and needs
// no GIF encoder in the build.
class WaitDlg : public Orv::MDialog {
public:
    static constexpr int kSize = 102;
    static constexpr int kFrames = 12;
    static constexpr unsigned kFrameTimer = 1000;  // above the ids the library hands to controls
    static constexpr unsigned kFrameMs = 70;

    WaitDlg();
    ~WaitDlg() override;

    int OnInitDialog() override;
    void InitUI(Orv::CRect client) override;
    void UISize(Orv::CRect) override {}
    Orv::LResult OnMessage(unsigned, unsigned, Orv::WParam, Orv::LParam) override { return 0; }
    void OnTimer(unsigned id) override;
    int OnDestroy() override { return 0; }

    // Makes the dialog centred on `owner` (also where the owner lies partly off the screen) and runs it
    // modally until it is closed; returns the modal result, or Orv::kModalNoWindow when no window could
    // be made.
    unsigned Run(Orv::WindowHandle owner);

    // The frame of the strip shown now.
    int GetActiveFrame() const { return frame_; }

private:
    void ShowFrame(int frame);

    Orv::MPicture* picture_ = nullptr;  // owned by the paint manager
    int frame_ = 0;
};

}  // namespace vantrel
