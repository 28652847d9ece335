/*
 * Base of a tree of controls: each one owns two lists, child controls and areas, and keeps a
 * rectangle, visibility, enabled and focus state, a cursor and a pointer to its host. Drawing goes
 * areas, then the control's own content, then its children, while repaint requests climb through
 * each parent's OnControlUpdate. Removal is deferred: a removed control is unlinked at once, but
 * its owner goes to DispatchScope::Retire. There it stays alive in a thread-local list until the
 * outermost DispatchScope on that thread ends, so a handler may remove a control still on the
 * stack. Lists are walked as snapshots, and removed entries are skipped.
 */
#include "orv/MControl.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "orv/Canvas.h"

namespace Orv {

namespace {

// Depth of nested DispatchScope objects on this thread, and the owners waiting for the outermost
// one to end.
thread_local int t_dispatchDepth = 0;
thread_local std::vector<std::unique_ptr<MObject>> t_retired;

// A layout position is any float a file gave; outside int's range, or NaN, a plain cast is undefined.
int SaturatedInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return static_cast<int>(value);
}

bool Intersects(const CRect& a, const CRect& b) {
    return !CRect::Intersect(a, b).IsRectEmpty();
}

struct CursorName {
    const wchar_t* name;
    int id;
};

// Cursor names accepted by SetCursorEx and the ids it hands to the host's SetCursor.
constexpr CursorName kCursors[] = {
    {L"arrow", 32512},  {L"wait", 32514}, {L"cross", 32515}, {L"sizewe", 32644},
    {L"sizens", 32645}, {L"hand", 32649}, {L"help", 32651},
};

}  // namespace

ControlHost::~ControlHost() = default;

DispatchScope::DispatchScope() {
    ++t_dispatchDepth;
}

// Only the outermost scope frees anything. Each batch is swapped out first, so destructors that
// retire more children fill a fresh list, which the loop picks up on its next round. Counting as a
// dispatch meanwhile makes those nested Retire calls queue rather than delete in the middle of the
// clear.
DispatchScope::~DispatchScope() {
    if (--t_dispatchDepth > 0 || t_retired.empty()) return;
    // Destroying a control retires its children in turn, so drain until empty while counting as a
    // dispatch ourselves.
    ++t_dispatchDepth;
    while (!t_retired.empty()) {
        std::vector<std::unique_ptr<MObject>> batch;
        batch.swap(t_retired);
        batch.clear();
    }
    --t_dispatchDepth;
}

// With no scope open, nothing on the stack can still be using the control, so it is destroyed when
// this returns.
void DispatchScope::Retire(std::unique_ptr<MObject> owner) {
    if (!owner) return;
    if (t_dispatchDepth == 0) return;  // owner dies here
    t_retired.push_back(std::move(owner));
}

MControl::MControl(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : m_parent(parent), m_id(id), m_rect(rect), m_visible(visible), m_enabled(enabled) {}

MControl::~MControl() {
    RemoveAllControl();
}

const wchar_t* MControl::GetClassNameW() {
    return L"MControl";
}

LResult MControl::OnBaseMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) {
    return OnMessage(id, code, wParam, lParam);
}

// A non-zero update first marks this control's cache and its overlapping descendants' caches
// stale, then passes the request up. It returns 0 at the root.
LResult MControl::OnControlUpdate(CRect rect, int update, MControl*) {
    if (update) SetUpdate(0, 0);
    return m_parent ? m_parent->OnControlUpdate(rect, update, this) : 0;
}

void MControl::InitControl(ControlHost*) {}

int MControl::PtInRect(CPoint point) {
    return m_visible && m_rect.PtInRect(point) ? 1 : 0;
}

int MControl::DrawSubControls(Canvas& canvas, CRect clip) {
    DispatchScope scope;
    for (MControl* child : GetControls())
        if (!child->IsRemoved() && child->IsVisible()) child->Draw(canvas, clip);
    return 1;
}

int MControl::IsDraw(CPoint) {
    return 0;
}

// Recurses only into children whose rectangle overlaps this one's, so children lying wholly
// outside keep their state.
void MControl::SetUpdate(int valid, unsigned long colour) {
    m_cacheValid = valid;
    DispatchScope scope;
    for (MControl* child : GetControls())
        if (!child->IsRemoved() && Intersects(child->GetRect(), m_rect)) child->SetUpdate(valid, colour);
}

// Losing focus clears it through every live child. Gaining focus does nothing at this level.
int MControl::SetControlFocus(int focus) {
    if (!focus) {
        DispatchScope scope;
        for (MControl* child : GetControls())
            if (!child->IsRemoved()) child->SetControlFocus(0);
    }
    return 0;
}

void MControl::InitUI(CRect) {}

int MControl::OnMousePointChange(CPoint&) {
    return 0;
}

int MControl::OnCheckMouseResponse(unsigned, CPoint) {
    return 1;
}

LResult MControl::OnWindowMessage(unsigned, WParam, LParam) {
    return 0;
}

LResult MControl::OnMessage(unsigned, unsigned, WParam, LParam) {
    return 0;
}

void MControl::SetControlRect(CRect rect) {
    m_rect = rect;
}

void MControl::SetControlVisible(int visible) {
    m_visible = visible;
}

void MControl::SetControlWndVisible(int) {}

void MControl::SetControlEnabled(int enabled) {
    m_enabled = enabled;
}

int MControl::OnControlTimer() {
    return 0;
}

const Bitmap* MControl::GetControlDropBitmap() {
    return nullptr;
}

int MControl::OnControlMouseMove(unsigned, CPoint) {
    return 0;
}

// Claims the cursor only when SetCursorEx set one and the point lies inside; returning 1 reports
// it as handled.
int MControl::OnControlSetCursor(unsigned, CPoint point) {
    if (!m_cursor || !m_rect.PtInRect(point)) return 0;
    if (m_manager) m_manager->SetCursor(m_cursor);
    return 1;
}

int MControl::OnControlLButtonDown(unsigned, CPoint) {
    return 0;
}
int MControl::OnControlLButtonUp(unsigned, CPoint) {
    return 0;
}
int MControl::OnControlLButtonDblClk(unsigned, CPoint) {
    return 0;
}
int MControl::OnControlScroll(int, unsigned, CPoint) {
    return 0;
}
int MControl::OnControlRButtonDown(unsigned, CPoint) {
    return 0;
}
int MControl::OnControlRButtonUp(unsigned, CPoint) {
    return 0;
}
int MControl::OnControlRButtonDblClk(unsigned, CPoint) {
    return 0;
}

// A shortcut key of 0 never matches.
int MControl::OnControlKeyDown(unsigned vk, unsigned, unsigned modifiers) {
    return m_shortcutKey && m_shortcutKey == vk && m_shortcutModifiers == modifiers ? 1 : 0;
}

void MControl::OnPositionChange() {}

void MControl::InvalidateRect(const CRect*, int erase) {
    // The argument is ignored on purpose: a control always repaints its whole rectangle; a layered
    // window is the host's business.
    if (m_manager) m_manager->Invalidate(m_rect, erase);
}

std::vector<MControl*> MControl::GetControls() const {
    return m_controls.Snapshot();
}

std::vector<MControl*> MControl::GetAreas() const {
    return m_areas.Snapshot();
}

// The list takes ownership from made.owner; the pointer returned stays owned by that list.
MControl* MControl::AddControl(MadeControl made, unsigned kind) {
    MControl* control = made.control;
    if (!control || !made.owner) return nullptr;
    if (kind != CONTROL_KIND_AREA && kind != CONTROL_KIND_CONTROL) return nullptr;  // made.owner frees it
    (kind == CONTROL_KIND_AREA ? m_areas : m_controls).Add(std::move(made));
    return control;
}

// Depth-first search: each child, then that child's subtree, before the next child, and the areas
// after all children. The first match wins.
MControl* MControl::GetControl(unsigned id) {
    for (MControl* child : GetControls()) {
        if (child->IsRemoved()) continue;
        if (child->GetControlID() == id) return child;
        if (MControl* found = child->GetControl(id)) return found;
    }
    for (MControl* area : GetAreas()) {
        if (area->IsRemoved()) continue;
        if (area->GetControlID() == id) return area;
        if (MControl* found = area->GetControl(id)) return found;
    }
    return nullptr;
}

// Marks this control and its whole subtree removed, asks the host to forget each one, and drops
// the links to host, active child and focus.
void MControl::Unlink() {
    m_removed = true;
    for (MControl* child : GetControls()) child->Unlink();
    for (MControl* area : GetAreas()) area->Unlink();
    if (m_manager) m_manager->ForgetControl(this);
    // A removed control never reaches its host again: it may outlive it while its destruction waits.
    m_manager = nullptr;
    m_activeChild = nullptr;
    m_focused = 0;
}

// Clears every active-child link in the subtree that points at the control.
void MControl::ForgetDescendant(MControl* control) {
    if (m_activeChild == control) m_activeChild = nullptr;
    for (MControl* child : GetControls())
        if (child != control) child->ForgetDescendant(control);
}

// Children are tried back to front, so the one added last counts as on top. OnMousePointChange may
// shift the point into the child's coordinates before the descent. The result is the deepest
// control hit, or null.
MControl* MControl::FindControlAt(CPoint point) {
    std::vector<MControl*> children = GetControls();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        MControl* child = *it;
        if (child->IsRemoved() || !child->GetRresponse() || !child->PtInRect(point) ||
            !child->OnCheckMouseResponse(0, point))
            continue;
        CPoint inner = point;
        child->OnMousePointChange(inner);
        MControl* deeper = child->FindControlAt(inner);
        return deeper ? deeper : child;
    }
    return nullptr;
}

MControl* MControl::GetTopControl() {
    MControl* top = this;
    while (auto* parent = dynamic_cast<MControl*>(top->GetParantObject())) top = parent;
    return top;
}

// Take yields no owner when the control is not in this list, and then nothing changes.
void MControl::RemoveFrom(ControlList& list, MControl* control) {
    std::unique_ptr<MObject> owner = list.Take(control);
    if (!owner) return;
    if (m_activeChild == control) m_activeChild = nullptr;
    control->Unlink();
    DispatchScope::Retire(std::move(owner));
}

// Focus is taken away before RemoveFrom unlinks it, so the control's focus handling still runs
// while it has its host.
void MControl::RemoveControl(MControl* control) {
    // The pointer may already be stale: look it up before touching it.
    if (!control || !m_controls.Contains(control)) return;
    if (m_manager && m_manager->GetFocusControl() == control)
        m_manager->SetFocusControl(nullptr);  // tells the control it lost the focus
    else if (control->IsFocused())
        control->SetControlFocus(0);
    control->m_focused = 0;
    RemoveFrom(m_controls, control);
}

void MControl::ClearList(ControlList& list) {
    for (ControlList::Entry& child : list.TakeAll()) {
        if (m_activeChild == child.control) m_activeChild = nullptr;
        child.control->Unlink();
        DispatchScope::Retire(std::move(child.owner));
    }
}

void MControl::RemoveAllControl() {
    ClearAllControls();
}

void MControl::ClearControls() {
    ClearList(m_controls);
}

void MControl::ClearAreaControls() {
    ClearList(m_areas);
}

// Children are cleared first, then areas.
void MControl::ClearAllControls() {
    ClearControls();
    ClearAreaControls();
}

// Areas are drawn behind the control's own content and the children on top of it. Nothing is drawn
// if the control is hidden or outside the clip.
void MControl::Draw(Canvas& canvas, CRect clip) {
    if (!m_visible || !Intersects(m_rect, clip)) return;
    DispatchScope scope;
    for (MControl* area : GetAreas())
        if (!area->IsRemoved() && Intersects(area->GetRect(), m_rect)) area->Draw(canvas, clip);
    DrawControl(canvas, clip);
    DrawSubControls(canvas, clip);
}

// The dirty area covers both the old and the new place: moving (0,0,10,10) to (20,0,30,10)
// repaints (0,0,30,10).
void MControl::SetRect(CRect rect) {
    CRect dirty = CRect::Union(m_rect, rect);
    SetControlRect(rect);
    if (m_visible && m_parent) m_parent->OnControlUpdate(dirty, 1, this);
}

void MControl::SetRect(int x, int y, int width, int height) {
    SetRect(CRect(x, y, x + width, y + height));
}

void MControl::SetVisible(int visible) {
    SetVisible(visible, 1);
}

// Comparing negations compares truthiness, so a change from 1 to 2 counts as no change.
void MControl::SetVisible(int visible, int repaint) {
    if (!visible == !m_visible) return;
    SetControlVisible(visible);
    // A hidden animation left the host's ticker; shown again, it joins once more.
    if (visible && m_manager && m_runTimer && IsTimerActive()) m_manager->AddAnimation(this);
    // Hidden controls must still clear what they covered, so force the request.
    if (repaint) UpdateControl(1, 1);
}

// Walks up the parents: reaching an MDialog counts as visible, while a hidden ancestor, a parent
// that is no MControl, or the top of the tree without a dialog gives false.
bool MControl::IsParentVisible() {
    MObject* object = m_parent;
    while (object) {
        const wchar_t* name = object->GetClassNameW();
        if (name && CString(name) == L"MDialog") return true;
        auto* control = dynamic_cast<MControl*>(object);
        if (!control) return false;
        if (!control->IsVisible()) return false;
        object = control->GetParantObject();
    }
    return false;
}

void MControl::SetEnabled(int enabled) {
    if (!enabled == !m_enabled) return;
    SetControlEnabled(enabled);
    UpdateControl(1, 0);
}

void MControl::UpdateControl(int invalidate, int force) {
    UpdateControl(m_rect, force, invalidate);
}

// The argument order differs from the two-argument overload, which passes (invalidate, force) on
// as (rect, force, invalidate).
void MControl::UpdateControl(CRect rect, int force, int invalidate) {
    if (!m_visible && !force) {
        // Nothing to repaint now, but what the cache holds is out of date for when it shows again.
        if (invalidate) SetUpdate(0, 0);
        return;
    }
    if (m_parent) m_parent->OnControlUpdate(rect, invalidate, this);
}

// A keep of 0 marks the control as animating. The update is sent without invalidating, so the
// cache is kept.
void MControl::UpdateAControl(int keep, int force) {
    m_animating = !keep;
    UpdateControl(0, force);
}

// A zero or negative size drops the bitmap. The same size reuses it after clearing, and any other
// size allocates anew.
void MControl::UpdateMemDC(Canvas&, int width, int height) {
    m_cacheValid = 1;
    if (width <= 0 || height <= 0) {
        m_cache = Bitmap();
        return;
    }
    if (m_cache.Width() != width || m_cache.Height() != height)
        m_cache = Bitmap(width, height);
    else
        m_cache.Clear(0);
}

void MControl::UpdateAnimateDC(Canvas&, int width, int height) {
    m_animating = 1;
    if (width <= 0 || height <= 0) {
        m_animCache = Bitmap();
        return;
    }
    if (m_animCache.Width() != width || m_animCache.Height() != height)
        m_animCache = Bitmap(width, height);
    else
        m_animCache.Clear(0);
}

bool MControl::BeginCache(Canvas& target) {
    return !target.IsNull() && !m_rect.IsRectEmpty();
}

std::unique_ptr<Canvas> MControl::CacheCanvas() {
    if (m_cache.IsNull()) return nullptr;
    auto canvas = std::make_unique<Canvas>(m_cache);
    if (canvas->IsNull()) return nullptr;
    // The shift lets the control draw in its parent's coordinates onto a bitmap whose origin is
    // the top-left of its rectangle.
    canvas->Translate(-m_rect.left, -m_rect.top);
    return canvas;
}

void MControl::EndCache(Canvas& target) {
    if (!m_cache.IsNull()) target.DrawBitmap(m_cache, m_rect.left, m_rect.top);
}

// Always returns 0. An unknown name leaves the current cursor unchanged.
int MControl::SetCursorEx(const wchar_t* name) {
    if (!name) return 0;
    for (const CursorName& cursor : kCursors)
        if (CString(name) == cursor.name) m_cursor = cursor.id;
    return 0;
}

void MControl::SetTooltip(const wchar_t* text) {
    m_tooltip = text ? text : L"";
}

void MControl::SetTooltip(const CString& text, CRect rect) {
    if (m_manager) m_manager->ShowTooltip(text, rect, m_id);
}

void MControl::ClearTooltip() {
    if (m_manager) m_manager->HideTooltip();
}

void MControl::AddMTimer() {
    if (m_manager) m_manager->AddAnimation(this);
}

LResult MControl::SendMessageW(unsigned code, WParam wParam, LParam lParam) {
    if (!m_parent) return 0;
    // The scope keeps this control alive even if the parent's handler removes it.
    DispatchScope scope;
    return m_parent->OnBaseMessage(m_id, code, wParam, lParam);
}

void MControl::OnFocus(int focus) {
    SetControlFocus(focus);
}

bool MControl::IsFocusControl() {
    return m_manager && m_manager->GetFocusControl() == this;
}

// Mode 0 offsets from low, or with side from high. Mode 1 offsets from the midpoint. Mode 2 takes
// a percentage, capped at high. With low 100, high 300 and value 20, mode 0 gives 120 (280 with
// side) and mode 1 gives 220 (180 with side). Mode 2 with value 50 gives 200.
int MControl::PositionItem2Value(const POSITION_ITEM& item, int low, int high) {
    switch (item.mode) {
        case 0:
            return SaturatedInt(item.side ? high - item.value : low + item.value);
        case 1:
            return SaturatedInt(item.side ? low + (high - low) / 2 - item.value
                                          : low + (high - low) / 2 + item.value);
        case 2:
            return std::min(high, SaturatedInt(low + (high - low) * item.value / 100));
        default:
            return 0;
    }
}

}  // namespace Orv
