#include "orv/Manager.h"

#include "orv/MessageLoop.h"

#include <mutex>
#include <set>

namespace Orv {

namespace {

// Written on the user-interface thread during start-up, before any other thread exists, and only read
// afterwards; the window registry alone changes later and has its own lock.
struct Settings {
    Manager::ModuleHandle instance = nullptr;
    Argb selectColor = 0xFF49FFE6;
    CString fontName = L"Segoe UI";
    int fontWidth = 16;
    CString deviceName = L"Mouse Driver";
    std::mutex windowsLock;
    std::set<const MWindow*> windows;
};

Settings& State() {
    static Settings settings;
    return settings;
}

}  // namespace

void Manager::SetInstance(ModuleHandle instance) {
    State().instance = instance;
}
Manager::ModuleHandle Manager::GetInstance() {
    return State().instance;
}

void Manager::AddWnd(MWindow* window) {
    std::lock_guard lock(State().windowsLock);
    State().windows.insert(window);
}
void Manager::DeleteWnd(MWindow* window) {
    std::lock_guard lock(State().windowsLock);
    State().windows.erase(window);
}
bool Manager::HasWnd(const MWindow* window) {
    std::lock_guard lock(State().windowsLock);
    return State().windows.count(window) != 0;
}

void Manager::SetSelectColor(Argb color) {
    State().selectColor = color;
}
Argb Manager::GetSelectColor() {
    return State().selectColor;
}

void Manager::SetFont(const CString& name, int size) {
    State().fontName = name;
    State().fontWidth = size;
}
void Manager::SetFontName(const CString& name) {
    State().fontName = name;
}
CString Manager::GetFontName() {
    return State().fontName;
}
int Manager::GetFontWidth() {
    return State().fontWidth;
}

void Manager::SetDeviceName(const CString& name) {
    State().deviceName = name;
}
CString Manager::GetDeviceName() {
    return State().deviceName;
}

namespace {

// The key state as the messages of this thread told it. Losing the activation forgets it, because the key
// releases then go to another window.
struct HeldKeys {
    bool alt = false;
    bool f4 = false;
};

HeldKeys& ThreadKeys() {
    thread_local HeldKeys keys;
    return keys;
}

constexpr unsigned kF4 = Vk::F1 + 3;

void TrackKey(HeldKeys& keys, const Message& m) {
    if (m.id == Msg::Activate && m.wParam == 0) keys = HeldKeys{};
    if (!IsKeyMessage(m.id) || m.id == Msg::Char) return;
    const bool down = m.id == Msg::KeyDown || m.id == Msg::SysKeyDown;
    if (m.wParam == Vk::Menu || m.wParam == Vk::LMenu || m.wParam == Vk::RMenu) keys.alt = down;
    if (m.wParam == kF4) keys.f4 = down;
}

}  // namespace

bool Manager::PreTranslateMessage(const Message& message) {
    HeldKeys& keys = ThreadKeys();
    TrackKey(keys, message);
    return message.id == Msg::Close && keys.alt && keys.f4;
}

int Manager::MessageLoop() {
    Orv::MessageLoop& loop = Orv::MessageLoop::Current();
    Message message;
    while (loop.Get(message)) {
        if (PreTranslateMessage(message)) continue;
        loop.Dispatch(message);
    }
    return int(message.wParam);
}

CString Manager::GetTheme() {
    return L"theme1/";
}

}  // namespace Orv
