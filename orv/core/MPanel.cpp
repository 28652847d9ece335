#include "orv/MPanel.h"

#include <algorithm>

#include "orv/Canvas.h"

namespace Orv {

namespace {

// Identifiers a panel keeps for its scroll bars; such children never size the content.
constexpr unsigned kVerticalBarId = 1;
constexpr unsigned kHorizontalBarId = 2;

bool Intersects(const CRect& a, const CRect& b) {
    return !CRect::Intersect(a, b).IsRectEmpty();
}

}  // namespace

MPanel::MPanel(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, visible, enabled) {}

MPanel::~MPanel() = default;

const wchar_t* MPanel::GetClassNameW() {
    return L"MPanel";
}

LResult MPanel::OnBaseMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) {
    return OnMessage(id, code, wParam, lParam);
}

LResult MPanel::OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) {
    // The identifier stays the one of the control that spoke, however many panels it climbs through.
    MObject* parent = GetParantObject();
    return parent ? parent->OnBaseMessage(id, code, wParam, lParam) : 0;
}

LResult MPanel::OnControlUpdate(CRect rect, int update, MControl* control) {
    if (m_attached && update && control) {
        DispatchScope scope;
        // A child's cache holds nothing of what lies under it, but the siblings above it were composited
        // on top: those must render again.
        control->SetUpdate(0, 0);
        bool after = false;
        for (MControl* sibling : GetControls()) {
            if (sibling == control) {
                after = true;
                continue;
            }
            if (after && !sibling->IsRemoved() && sibling->IsVisible() &&
                Intersects(sibling->GetRect(), control->GetRect()))
                sibling->SetUpdate(0, 0);
        }
    }
    rect.OffsetRect(-m_scrollX, -m_scrollY);
    CRect dirty = CRect::Union(rect, GetRect());
    InvalidateRect(&dirty, 1);
    return 0;
}

void MPanel::InitControl(ControlHost*) {
    m_attached = true;
}

void MPanel::DrawControl(Canvas&, CRect) {}

int MPanel::DrawSubControls(Canvas& canvas, CRect clip) {
    CRect visibleClip = CRect::Intersect(clip, GetRect());
    if (visibleClip.IsRectEmpty()) return 1;
    canvas.PushClip(visibleClip);
    canvas.Save();
    canvas.Translate(-m_scrollX, -m_scrollY);
    visibleClip.OffsetRect(m_scrollX, m_scrollY);
    MControl::DrawSubControls(canvas, visibleClip);
    canvas.Restore();
    canvas.PopClip();
    return 1;
}

int MPanel::VerticalRange() const {
    return std::max(0, m_virtualHeight - GetRect().Height());
}

int MPanel::HorizontalRange() const {
    return std::max(0, m_virtualWidth - GetRect().Width());
}

int MPanel::OnMousePointChange(CPoint& point) {
    if (!m_enableScroll || (m_scrollX == 0 && m_scrollY == 0)) return 0;
    point.x += m_scrollX;
    point.y += m_scrollY;
    return 1;
}

LResult MPanel::OnWindowMessage(unsigned msg, WParam wParam, LParam lParam) {
    DispatchScope scope;
    for (MControl* child : GetControls())
        if (!child->IsRemoved() && child->OnWindowMessage(msg, wParam, lParam)) return 1;
    return 0;
}

void MPanel::SetControlRect(CRect rect) {
    MControl::SetControlRect(rect);
    // The last sizing child in the list defines the content, as skins are written bottom-most last.
    for (MControl* child : GetControls()) {
        unsigned id = child->GetControlID();
        if (child->IsRemoved() || id == kVerticalBarId || id == kHorizontalBarId) continue;
        m_virtualHeight = child->GetRect().bottom - rect.top;
        m_virtualWidth = child->GetRect().right - rect.left;
    }
    m_scrollY = std::clamp(m_scrollY, 0, VerticalRange());
    m_scrollX = std::clamp(m_scrollX, 0, HorizontalRange());
}

void MPanel::SetControlVisible(int visible) {
    MControl::SetControlVisible(visible);
    SetControlWndVisible(visible);
}

void MPanel::SetControlEnabled(int enabled) {
    MControl::SetControlEnabled(enabled);
    DispatchScope scope;
    for (MControl* child : GetControls()) {
        if (child->IsRemoved() || !child->IsEnabled() == !enabled) continue;
        child->SetControlEnabled(enabled);
        child->UpdateControl(1, 0);
    }
}

int MPanel::OnControlScroll(int, unsigned direction, CPoint) {
    if (!m_enableScroll || m_virtualHeight < GetRect().Height()) return 0;
    int next = std::clamp(m_scrollY + (direction == 1 ? kScrollStep : -kScrollStep), 0, VerticalRange());
    if (next == m_scrollY) return 0;
    m_scrollY = next;
    UpdateControl(1, 0);
    return 1;
}

MControl* MPanel::CreateArea(const wchar_t* className, unsigned id, CRect rect, const wchar_t* text,
                             int visible, int enabled) {
    return CreateControl(CONTROL_KIND_AREA, this, className, id, rect, text, visible, enabled);
}

MControl* MPanel::CreateControl(unsigned kind, MObject* parent, const wchar_t* className, unsigned id,
                                CRect rect, const wchar_t* text, int visible, int enabled) {
    if (!className || !*className) return nullptr;
    ControlArgs args{parent, id, rect, text, visible, enabled};
    MadeControl made = ControlRegistry::Make(FactoryScope::Panel, className, args);
    if (!made.control) return nullptr;
    // A panel not yet attached leaves its children unattached: they have no manager to load images from.
    if (m_attached && GetManager()) {
        made.control->SetManager(GetManager());
        made.control->InitControl(GetManager());
    }
    return AddControl(std::move(made), kind);
}

MControl* MPanel::CreateControl(const wchar_t* className, unsigned id, CRect rect, const wchar_t* text,
                                int visible, int enabled) {
    return CreateControl(CONTROL_KIND_CONTROL, this, className, id, rect, text, visible, enabled);
}

int MPanel::OnControlKeyUp(unsigned, unsigned, unsigned) {
    return 0;
}

}  // namespace Orv
