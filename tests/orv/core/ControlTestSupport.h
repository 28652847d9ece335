/*
 * Test doubles for control tests. FakeDialog sits at the top of a control tree and records the
 * repaint requests and notifications that reach it. FakeHost plays the host and records
 * invalidations, forgotten controls, animations, cursor and tooltip changes. Probe is a concrete
 * font control whose painting and window-message handling can be watched through hooks.
 * CountedProbe adds a live count, and MakeProbe and AddProbe build probes either as a factory
 * result or attached straight to an owner.
 */
#pragma once

#include <functional>
#include <vector>

#include "orv/Canvas.h"
#include "orv/MPanel.h"

namespace Orv::ControlTest {

// One recorded repaint request. FakeHost reuses it for invalidations, putting the erase flag in
// update and leaving control null. The defaulted equality lets tests compare whole vectors.
struct Update {
    CRect rect;
    int update = 0;
    MControl* control = nullptr;
    bool operator==(const Update&) const = default;
};

struct Notice {
    unsigned id = 0;
    unsigned code = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    bool operator==(const Notice&) const = default;
};

// Stands in for a dialog: records repaint requests and notifications that reach the top.
class FakeDialog : public MObject {
public:
    const wchar_t* GetClassNameW() override { return L"MDialog"; }
    // Appends the notice before running onNotice, so the hook sees it as notices.back().
    LResult OnBaseMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) override {
        notices.push_back({id, code, wParam, lParam});
        if (onNotice) onNotice(notices.back());
        return 7;
    }
    LResult OnControlUpdate(CRect rect, int update, MControl* control) override {
        updates.push_back({rect, update, control});
        return 0;
    }
    std::vector<Update> updates;
    std::vector<Notice> notices;
    std::function<void(const Notice&)> onNotice;
};

// Stands in for the paint manager.
class FakeHost : public ControlHost {
public:
    void Invalidate(const CRect& rect, int erase) override { invalid.push_back({rect, erase, nullptr}); }
    MControl* GetFocusControl() override { return focus; }
    void SetFocusControl(MControl* control) override { focus = control; }
    MControl* GetHoverControl() override { return hover; }
    // Clears hover and focus when they point at the forgotten control, so later getters return
    // null instead of the old pointer.
    void ForgetControl(MControl* control) override {
        forgotten.push_back(control);
        if (hover == control) hover = nullptr;
        if (focus == control) focus = nullptr;
    }
    void AddAnimation(MControl* control) override { animated.push_back(control); }
    void SetCursor(int id) override { cursor = id; }
    void ShowTooltip(const CString& text, const CRect&, unsigned owner) override {
        tooltip = text;
        tooltipOwner = owner;
    }
    void HideTooltip() override { tooltipOwner = 0; }
    // Returns null while image is empty. LoadResourceImage goes through here, so both loaders hand
    // out the same image once a test fills it.
    const Bitmap* LoadSkinImage(const wchar_t*) override { return image.IsNull() ? nullptr : &image; }
    const Bitmap* LoadResourceImage(unsigned, const CString&) override { return LoadSkinImage(nullptr); }

    std::vector<Update> invalid;
    std::vector<MControl*> forgotten;
    std::vector<MControl*> animated;
    MControl* focus = nullptr;
    MControl* hover = nullptr;
    int cursor = 0;
    CString tooltip;
    unsigned tooltipOwner = 0;
    Bitmap image;
};

// A concrete control that paints a solid colour through the cache and logs what it paints.
class Probe : public MControlFont {
public:
    using MControlFont::MControlFont;
    const wchar_t* GetClassNameW() override { return L"Probe"; }
    // drawLog and onDraw see every call, but paints only counts runs of the painting lambda, which
    // DrawCached decides on, so the two counts can differ.
    void DrawControl(Canvas& canvas, CRect) override {
        if (drawLog) drawLog->push_back(GetControlID());
        if (onDraw) onDraw(*this);
        DrawCached(canvas, [this](Canvas& cache) {
            ++paints;
            cache.FillRect(GetRect(), colour);
        });
    }
    LResult OnWindowMessage(unsigned msg, WParam, LParam) override {
        if (onWindowMessage) onWindowMessage(*this);
        // Returns 1 only when the message number equals this probe's control id.
        return msg == GetControlID() ? 1 : 0;
    }
    int paints = 0;
    Argb colour = 0xFF102030;
    std::vector<unsigned>* drawLog = nullptr;
    std::function<void(Probe&)> onDraw;
    std::function<void(Probe&)> onWindowMessage;
    // Declared on Probe but changed only by CountedProbe's constructor and destructor.
    static inline int alive = 0;
    Probe(const Probe&) = delete;
};

// Counts living probes so tests can see when a removed control is really destroyed.
class CountedProbe : public Probe {
public:
    CountedProbe(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1)
        : Probe(parent, id, rect, visible, enabled) {
        ++alive;
    }
    ~CountedProbe() override { --alive; }
};

inline MadeControl MakeProbe(const ControlArgs& args) {
    // Ownership travels in the unique_ptr, and the same object also goes out as a plain MControl
    // pointer.
    auto probe = std::make_unique<CountedProbe>(args.parent, args.id, args.rect, args.visible, args.enabled);
    MControl* control = probe.get();
    return {std::move(probe), control};
}

// Adds a probe to owner's controls (or areas) list directly, the way a factory would.
inline Probe* AddProbe(MControl& owner, unsigned id, CRect rect, unsigned kind = CONTROL_KIND_CONTROL) {
    // Ownership moves into owner through AddControl, so the returned raw pointer is valid only
    // while owner keeps the control.
    auto probe = std::make_unique<CountedProbe>(&owner, id, rect);
    Probe* raw = probe.get();
    MadeControl made{std::move(probe), raw};
    owner.AddControl(std::move(made), kind);
    return raw;
}

}  // namespace Orv::ControlTest
