#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "orv/Canvas.h"
#include "orv/MControl.h"
#include "orv/MDialog.h"
#include "orv/MessageLoop.h"
#include "orv/platform/PlatformTestSupport.h"

namespace OrvPaintTest {

using namespace Orv;

// A control that paints one colour through its cache and logs every input hook that reaches it. A
// completed click (press and release inside) notifies the parent with NOTIFY_CLICK, as buttons do; the
// event named by notifyOn notifies it with NOTIFY_SELECT.
class EventProbe : public MControl {
public:
    EventProbe(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1)
        : MControl(parent, id, rect, visible, enabled) {}

    void DrawControl(Canvas& canvas, CRect) override {
        DrawCached(canvas, [this](Canvas& cache) {
            ++paints;
            cache.FillRect(GetRect(), colour);
        });
    }
    int OnControlMouseMove(unsigned, CPoint p) override { return Log("move", p); }
    int OnControlLButtonDown(unsigned, CPoint p) override { return Log("down", p); }
    int OnControlLButtonUp(unsigned, CPoint p) override {
        Log("up", p);
        if (GetRect().PtInRect(p)) SendMessageW(NOTIFY_CLICK, GetControlID());
        return 1;
    }
    int OnControlRButtonDown(unsigned, CPoint p) override { return Log("rdown", p); }
    int OnControlRButtonUp(unsigned, CPoint p) override { return Log("rup", p); }
    int OnControlScroll(int, unsigned direction, CPoint p) override {
        if (!takesWheel) return 0;
        Event(direction ? "wheel-toward" : "wheel-away");
        (void)p;
        return 1;
    }
    int OnControlKeyDown(unsigned vk, unsigned, unsigned modifiers) override {
        keys.push_back({vk, modifiers});
        Notify("key");
        return takesKeys ? 1 : 0;
    }
    int SetControlFocus(int focus) override {
        Event(focus ? "focus" : "blur");
        return MControl::SetControlFocus(focus);
    }
    LResult OnWindowMessage(unsigned msg, WParam, LParam) override {
        if (msg == Msg::Timer) Notify("timer");
        return 0;
    }
    int OnControlTimer() override {
        ++ticks;
        if (onTick) onTick();
        return 1;
    }
    int IsTimerActive() override { return animating; }

    int Log(const char* what, CPoint p) {
        last = p;
        Event(what);
        return 1;
    }
    void Event(const char* what) {
        events.push_back(what);
        Notify(what);
    }
    void Notify(const char* what) {
        if (notifyOn == what) SendMessageW(NOTIFY_SELECT, GetControlID());
    }
    bool Saw(const std::string& what) const {
        return std::find(events.begin(), events.end(), what) != events.end();
    }

    Argb colour = 0xFF3060C0;
    int paints = 0;
    int ticks = 0;
    int animating = 0;
    bool takesWheel = false;
    bool takesKeys = false;
    std::string notifyOn;
    CPoint last;
    std::vector<std::string> events;
    std::vector<std::pair<unsigned, unsigned>> keys;
    std::function<void()> onTick;
};

// A dialog that records the notifications of its controls and the files dropped onto it.
class PaintDialog : public MDialog {
public:
    LResult OnMessage(unsigned id, unsigned code, WParam wParam, LParam) override {
        notified.push_back({id, code});
        if (onNotify) {
            const auto act = onNotify;
            act(id, code, wParam);
        }
        return 0;
    }
    int OnDropFiles(const CString& path) override {
        dropped.push_back(path);
        return 1;
    }
    WindowHandle Make(CRect rect = {100, 100, 500, 400}) {
        const WindowHandle w = Create({}, L"Paint", 0x86000000, 0, rect);
        ShowWindow(ShowCommand::Show);
        GetSafeHwnd().Activate();
        OrvTest::Drain();
        return w;
    }
    // Adds a probe to the dialog's controls (or areas), owned by its paint manager.
    EventProbe* Add(unsigned id, CRect rect, unsigned kind = CONTROL_KIND_CONTROL) {
        auto probe = std::make_unique<EventProbe>(this, id, rect);
        EventProbe* raw = probe.get();
        GetPaintManager().AddControl(MadeControl{std::move(probe), raw}, kind);
        return raw;
    }

    std::vector<std::pair<unsigned, unsigned>> notified;
    std::vector<CString> dropped;
    std::function<void(unsigned, unsigned, WParam)> onNotify;
};

// Input goes through the loop as the platform would deliver it (capture and disabled windows apply).
inline void Input(PaintDialog& dialog, MessageId id, CPoint p, WParam keys = 0) {
    Message m;
    m.window = dialog.GetSafeHwnd();
    m.id = id;
    m.wParam = keys;
    m.lParam = MakePointParam(p.x, p.y);
    MessageLoop::Current().InjectInput(m);
    OrvTest::Drain();
}

// Input straight to a window (a popup, say), as the platform delivers it.
inline void InputTo(WindowHandle window, MessageId id, CPoint p, WParam keys = 0) {
    Message m;
    m.window = window;
    m.id = id;
    m.wParam = keys;
    m.lParam = MakePointParam(p.x, p.y);
    MessageLoop::Current().InjectInput(m);
    OrvTest::Drain();
}

inline void ClickIn(WindowHandle window, CPoint p) {
    InputTo(window, Msg::MouseMove, p);
    InputTo(window, Msg::LButtonDown, p, MouseKey::Left);
    InputTo(window, Msg::LButtonUp, p);
}

inline void Key(PaintDialog& dialog, MessageId id, unsigned vk) {
    Message m;
    m.window = dialog.GetSafeHwnd();
    m.id = id;
    m.wParam = vk;
    m.lParam = 1;
    // What the modal loop does: the dialog may take the message before it is dispatched.
    if (!dialog.PreTranslateMessage(m)) MessageLoop::Current().InjectInput(m);
    OrvTest::Drain();
}

inline void Click(PaintDialog& dialog, CPoint p) {
    Input(dialog, Msg::MouseMove, p);
    Input(dialog, Msg::LButtonDown, p, MouseKey::Left);
    Input(dialog, Msg::LButtonUp, p);
}

class PaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrvTest::StartHeadlessVideo();
        OrvTest::Drain();
    }
    void TearDown() override { OrvTest::Drain(); }
};

}  // namespace OrvPaintTest
