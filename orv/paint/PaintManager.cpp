// The manager's lists, its services for controls and the message dispatch. Input routing, focus,
// painting, timers, the overlay, the tooltip and drops live in their own files.
#include "orv/PaintManager.h"

#include <algorithm>

#include "orv/MControl.h"
#include "orv/Manager.h"
#include "orv/Overlay.h"
#include "paint/TooltipWindow.h"

namespace Orv {

// The hooks let the overlay set and kill timers, ask for repaints and measure the client area
// through this manager's window; border_ starts as the selection colour until SetBackColor
// replaces it.
PaintManager::PaintManager()
    : border_(ColorRefFromArgb(Manager::GetSelectColor())),
      overlay_(std::make_unique<Overlay>(
          Overlay::Hooks{[this](unsigned id, unsigned ms) { window_.SetTimer(id, ms); },
                         [this](unsigned id) { window_.KillTimer(id); },
                         [this](const CRect& r) {
                             // An empty rectangle from the overlay means repaint the whole window,
                             // any other only that area.
                             if (r.IsRectEmpty())
                                 Invalidate();
                             else
                                 Invalidate(r, 0);
                         },
                         [this] { return GetClientRect(); }})) {}

// Data of an initialized window goes first, then any controls still listed, the animation ticker
// and finally the tooltip window.
PaintManager::~PaintManager() {
    DestroyData();
    // Controls made before any window existed are not covered by DestroyData; they die while the manager
    // they report to still stands.
    ClearAllControls();
    KillMTimer();
    // Destroying the tooltip object destroys its native window with it.
    tip_.reset();
}

// An invalid handle leaves the manager uninitialized, so DestroyData and the repaint in
// OnControlUpdate stay inert until a real window is given.
void PaintManager::Init(WindowHandle window, MObject* dialog) {
    if (!window.IsWindow()) return;
    window_ = window;
    dialog_ = dialog;
    timers_.SetWindow(window);
    // Hover is judged on every move; the pointer must also say when it leaves the window.
    resources_.InitFonts();
    initialized_ = true;
    scrollV_ = 102;
    scrollH_ = 101;
}

// Reached from Msg::NcDestroy and from the destructor; the second call returns at once because
// initialized_ is cleared at the end.
void PaintManager::DestroyData() {
    if (!initialized_) return;
    // The ticker stops before the list it reads is emptied, so no tick runs against a control
    // being cleared.
    KillMTimer();
    {
        std::lock_guard held(animationsLock_);
        animations_.clear();
    }
    ClearTimers();
    // These fixed timers are set on the window directly, outside timers_, so ClearTimers does not
    // stop them.
    for (unsigned id :
         {Overlay::kFadeTimer, Overlay::kStepTimer, Overlay::kDelayedFadeTimer, kCaretTimer, kTooltipTimer})
        window_.KillTimer(id);
    ClearAllControls();
    if (tip_) tip_->Hide();
    resources_.ClearImgResInfo();
    resources_.ClearTempFont();
    // The controls these pointed to are gone, so the pointers and the mouse state tied to them are
    // reset.
    hover_ = focus_ = caretOwner_ = nullptr;
    mouseDown_ = captured_ = tracked_ = false;
    initialized_ = false;
}

// DrawBackground uses these colours only when no background image is loaded: border_ for a
// one-pixel frame, fill_ inside it.
void PaintManager::SetBackColor(ColorRef fill, ColorRef border) {
    fill_ = fill;
    border_ = border;
    Invalidate();
}

// Repaints whether or not loading succeeded and returns the resource layer's result.
bool PaintManager::LoadBKImage(const CString& file) {
    const bool loaded = resources_.LoadBKImage(file);
    Invalidate();
    return loaded;
}

bool PaintManager::LoadBKImage(unsigned resId) {
    const bool loaded = resources_.LoadBKImage(resId);
    Invalidate();
    return loaded;
}

// Mode 1 draws the background image as a nine-grid with param as the width of all four borders;
// any other mode copies it unscaled at the top-left.
void PaintManager::SetBackMode(int mode, int param) {
    backMode_ = mode;
    backParam_ = param;
    Invalidate();
}

// Only stored; nothing is repainted.
void PaintManager::SetScrollResID(unsigned vertical, unsigned horizontal) {
    scrollV_ = vertical;
    scrollH_ = horizontal;
}

void PaintManager::SetMessage(const CString& text, CRect rect, int fontSize) {
    overlay_->SetMessage(text, rect, fontSize);
}

void PaintManager::SetProgress(int target, const CString& text, CRect rect) {
    overlay_->SetProgress(target, text, rect);
}

// ---- Lists ----

std::vector<MControl*> PaintManager::GetControls() const {
    // A copy of the pointers, so callers can iterate while handlers add or remove controls;
    // entries can meanwhile be marked removed, which is why loops check IsRemoved.
    return controls_.Snapshot();
}

std::vector<MControl*> PaintManager::GetAreas() const {
    return areas_.Snapshot();
}

void PaintManager::Attach(MControl* control) {
    // SetManager comes first, so code run by InitControl already finds its manager set.
    control->SetManager(this);
    control->InitControl(this);
}

// A failed make, or a kind other than area or control, makes this return null.
MControl* PaintManager::CreateControl(unsigned kind, MObject* parent, const wchar_t* className, unsigned id,
                                      CRect rect, const wchar_t* text, int visible, int enabled) {
    ControlArgs args;
    args.parent = parent;
    args.id = id;
    args.rect = rect;
    args.text = text;
    args.visible = visible;
    args.enabled = enabled;
    return AddControl(ControlRegistry::Make(FactoryScope::Dialog, className, args), kind);
}

MControl* PaintManager::AddControl(MadeControl made, unsigned kind) {
    MControl* control = made.control;
    // The lists keep controls by their owner, so a make without one is refused.
    if (!control || !made.owner) return nullptr;
    if (kind != CONTROL_KIND_AREA && kind != CONTROL_KIND_CONTROL) return nullptr;  // made.owner frees it
    Attach(control);
    (kind == CONTROL_KIND_AREA ? areas_ : controls_).Add(std::move(made));
    // A control added to a window that is already up must show without waiting for another repaint.
    if (control->IsVisible()) Invalidate(control->GetRect(), 0);
    // The list entry now owns the control; the caller gets a borrowed pointer.
    return control;
}

// Top-level controls are searched before areas, each one itself and then its descendants, and the
// first match wins, so a duplicate id resolves to the earliest in that order; removed controls are
// skipped with their subtrees.
MControl* PaintManager::GetControl(unsigned id) {
    for (const std::vector<MControl*>& list : {GetControls(), GetAreas()}) {
        for (MControl* c : list) {
            if (c->IsRemoved()) continue;
            if (c->GetControlID() == id) return c;
            if (MControl* found = c->GetControl(id)) return found;
        }
    }
    return nullptr;
}

void PaintManager::RemoveFromList(ControlList& list, MControl* control) {
    // Not in this list: nothing happens, which lets RemoveControl try both lists.
    if (!list.Contains(control)) return;
    // The control loses the focus while still fully in place, before it is unlinked.
    if (focus_ == control) {
        const std::weak_ptr<int> life = life_;
        SetFocusControl(nullptr);  // tells the control it lost the focus, which may end the dialog
        // If that notification destroyed the manager, the list and the control must not be
        // touched.
        if (life.expired()) return;
    }
    // Ownership leaves the list first, then the object goes to DispatchScope::Retire rather than
    // being deleted here.
    std::unique_ptr<MObject> owner = list.Take(control);
    control->Unlink();
    DispatchScope::Retire(std::move(owner));
}

void PaintManager::RemoveControl(MControl* control) {
    if (!control) return;
    const std::weak_ptr<int> life = life_;
    RemoveFromList(controls_, control);
    // Each removal can end the manager through the focus change, so life is checked after each.
    if (life.expired()) return;
    RemoveFromList(areas_, control);
    if (life.expired()) return;
    // The whole window is repainted once both lists have been handled.
    Invalidate();
}

void PaintManager::ClearList(ControlList& list) {
    // The same unlink-and-retire as RemoveFromList, but without the focus hand-off or a repaint.
    for (ControlList::Entry& entry : list.TakeAll()) {
        entry.control->Unlink();
        DispatchScope::Retire(std::move(entry.owner));
    }
}

void PaintManager::ClearControls() {
    ClearList(controls_);
}

void PaintManager::ClearAreaControls() {
    ClearList(areas_);
}

void PaintManager::ClearAllControls() {
    // Plain controls are cleared before areas.
    ClearControls();
    ClearAreaControls();
}

// Walks from last to first, so the control painted last, on top, wins; areas are not hit-tested. A
// hit needs mouse response on, the point inside and the control's own OnCheckMouseResponse to
// agree.
MControl* PaintManager::TopControlAt(unsigned flags, CPoint point) const {
    const std::vector<MControl*> controls = GetControls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        MControl* c = *it;
        if (!c->IsRemoved() && c->GetRresponse() && c->PtInRect(point) &&
            c->OnCheckMouseResponse(flags, point))
            return c;
    }
    return nullptr;
}

// ---- ControlHost ----

void PaintManager::ForgetControl(MControl* control) {
    // Clears every reference the manager holds to the control (hover, focus, caret, tooltip,
    // animation and window timers, its place under other top-level controls) without taking it out
    // of the lists.
    if (!control) return;
    if (hover_ == control) {
        hover_ = nullptr;
        mouseDown_ = false;
        // Any capture is released with the hover and press state.
        if (captured_) ReleaseCapture();
    }
    if (focus_ == control) focus_ = nullptr;
    if (caretOwner_ == control) {
        caretOwner_ = nullptr;
        // No control shows a caret any more, so its blink timer stops.
        window_.KillTimer(kCaretTimer);
    }
    // tooltipOwner_ is 0 when no tip is pending; otherwise it holds the id given to ShowTooltip,
    // matched against this control's id.
    if (tooltipOwner_ != 0 && unsigned(tooltipOwner_) == control->GetControlID()) HideTooltip();
    DeleteTimer(control);
    timers_.KillTimer(control);
    // Every other top-level control drops it from its descendants.
    for (MControl* top : GetControls())
        if (top != control) top->ForgetDescendant(control);
}

void PaintManager::SetCursor(int cursorId) {
    struct Shape {
        int id;
        CursorShape shape;
    };
    // The classic cursor numbers controls were written with.
    static constexpr Shape kShapes[] = {{32513, CursorShape::IBeam},  {32514, CursorShape::Wait},
                                        {32515, CursorShape::Cross},  {32644, CursorShape::SizeWE},
                                        {32645, CursorShape::SizeNS}, {32649, CursorShape::Hand},
                                        {32651, CursorShape::Help}};
    // cursorSet_ is set on every call, even when the id is unchanged; cursor_ lets a repeated id
    // skip resetting the system cursor.
    cursorSet_ = true;
    if (cursorId == cursor_) return;
    cursor_ = cursorId;
    CursorShape shape = CursorShape::Arrow;
    // Ids not in the table fall back to the arrow: 32649 gives Hand, 7 gives Arrow.
    for (const Shape& s : kShapes)
        if (s.id == cursorId) shape = s.shape;
    WindowHandle::SetCursor(shape);
}

const Bitmap* PaintManager::LoadSkinImage(const wchar_t* file) {
    // A null or empty name returns null before the resource cache is touched; a missing image also
    // yields null.
    if (!file || !*file) return nullptr;
    auto info = resources_.AddImgResInfo(file, 1);
    return info && !info->IsMissing() ? &info->image->GetBitmap() : nullptr;
}

// The string is ignored; lookup is by resource id alone.
const Bitmap* PaintManager::LoadResourceImage(unsigned resId, const CString&) {
    auto info = resources_.AddImgResInfo(resId, 1, false);
    return info && !info->IsMissing() ? &info->image->GetBitmap() : nullptr;
}

// ---- Window services ----

void PaintManager::Invalidate() {
    window_.InvalidateAll();
}

void PaintManager::Invalidate(const CRect& rect, int) {
    // Per-pixel output repaints the whole window, as its pixels are handed over in one piece.
    if (layered_)
        window_.InvalidateAll();
    else
        window_.Invalidate(rect);
}

CRect PaintManager::GetClientRect() const {
    return window_.GetClientRect();
}

CRect PaintManager::GetWindowRect() const {
    return window_.GetWindowRect();
}

void PaintManager::GetClientSize(int& width, int& height) const {
    const CRect client = GetClientRect();
    width = client.Width();
    height = client.Height();
}

LResult PaintManager::SendMessageW(MessageId msg, WParam wParam, LParam lParam) {
    // Without a window nothing is sent and 0 comes back.
    return window_.IsWindow() ? window_.Send(msg, wParam, lParam) : 0;
}

LResult PaintManager::PostMessageW(MessageId msg, WParam wParam, LParam lParam) {
    return SendMessageW(msg, wParam, lParam);
}

void PaintManager::SetCapture() {
    // captured_ records whether taking the capture succeeded.
    captured_ = window_.SetCapture();
}

void PaintManager::ReleaseCapture() {
    // The system capture is released only while this window holds it; the flag clears either way.
    if (captured_ && WindowHandle::GetCapture() == window_) WindowHandle::ReleaseCapture();
    captured_ = false;
}

// ---- Dispatch ----

LResult PaintManager::OnWindowMessage(MessageId msg, WParam wParam, LParam lParam, const Message* whole) {
    DispatchScope scope;
    // A control's handler may delete the dialog and this manager with it; the message then ends here.
    const std::weak_ptr<int> life = life_;
    // Each listed control sees the message first, in list order; one that handles it ends dispatch
    // with 0.
    for (MControl* c : GetControls()) {
        if (!c->IsRemoved() && c->OnWindowMessage(msg, wParam, lParam)) return 0;
        if (life.expired()) return 1;
    }

    // Decoded for every message but used only by the mouse cases.
    const CPoint point(ParamX(lParam), ParamY(lParam));
    const unsigned flags = unsigned(wParam);
    switch (msg) {
        case Msg::Paint:
            if (window_.IsMinimized()) return 1;
            // A paint is limited to the message's rectangle when it carries one, otherwise the
            // whole client area is rendered.
            return OnPaint(whole && !whole->rect.IsRectEmpty() ? whole->rect : GetClientRect()) ? 1 : 0;
        case Msg::NcDestroy:
            DestroyData();
            return 1;
        case Msg::Create:
        case Msg::Destroy:
        case Msg::Size:
        case Msg::RButtonDblClk:
        case Msg::MouseHover:
            // Acknowledged without further work.
            return 1;
        case Msg::NcActivate:
            return OnNcActivate(int(wParam));
        case Msg::KeyDown:
        case Msg::SysKeyDown:
            return OnKeyDown(unsigned(wParam), lParam);
        case Msg::Char:
            return OnChar(char32_t(wParam));
        case Msg::ImeComposition:
            return OnComposition(whole ? whole->text : CString(), int(wParam));
        case Msg::Timer:
            OnTimer(wParam);
            return 0;
        case Msg::MouseMove:
            return OnMouseMove(flags, point);
        case Msg::LButtonDown:
            return OnLButtonDown(flags, point);
        case Msg::LButtonUp:
            return OnLButtonUp(flags, point);
        case Msg::LButtonDblClk:
            return OnLButtonDblClk(flags, point);
        case Msg::RButtonDown:
            return OnRButtonDown(flags, point);
        case Msg::RButtonUp:
            return OnRButtonUp(flags, point);
        case Msg::MouseWheel:
            // Only the low 16 bits of wParam go on as key flags; the wheel amount comes from
            // WheelDelta.
            return OnMouseWheel(flags & 0xFFFF, WheelDelta(wParam), point);
        case Msg::MouseLeave:
            return OnMouseLeave();
        case Msg::DropFiles:
            return OnDropFiles(whole);
        default:
            // Messages not listed here return 0.
            return 0;
    }
}

}  // namespace Orv
