#include "orv/Manager.h"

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

CString Manager::GetTheme() {
    return L"theme1/";
}

}  // namespace Orv
