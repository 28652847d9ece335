#pragma once

#include "orv/Geometry.h"
#include "shell/SoftwareInfo.h"

namespace Orv {
class MPanel;
}  // namespace Orv

namespace vantrel {

// The settings page: the interface language, start with the session, start minimised, what closing the
// window does, and the three links. The settings live in the per-user settings file and the autostart
// entry; the page only presents them and writes what the user changes.
//
// Threads: the user-interface thread only.
class SettingsPage {
public:
    static constexpr unsigned kReturn = 246;
    static constexpr unsigned kLanguage = 248;
    static constexpr unsigned kAutorun = 250;
    static constexpr unsigned kStartMinimised = 251;
    static constexpr unsigned kHideOnClose = 255;
    static constexpr unsigned kEndOnClose = 256;
    static constexpr unsigned kWebsite = 258;
    static constexpr unsigned kFeedback = 259;
    static constexpr unsigned kQuestions = 260;

    // Builds the controls on the page layout and reads the stored state into them.
    void Build(Orv::MPanel& page, SoftwareLinks links);
    void Layout(Orv::CRect page);
    // A click on one of its controls (not the return button, which the window handles). Returns the
    // language chosen when the language changed, else 0; true in `handled` when the id was the page's.
    int OnClick(unsigned id, bool& handled);
    // The stored state into the controls.
    void ReadState();
    void ApplyTexts();
    // The link addresses, for the tests.
    const SoftwareLinks& Links() const { return links_; }

private:
    Orv::MPanel* page_ = nullptr;
    SoftwareLinks links_;
};

}  // namespace vantrel
