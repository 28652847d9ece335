/*
 * CPhotoFrame shows a picture in one of the show modes of detail::Picture. It can lay a nine-grid
 * border over that picture, cut from frame 1 of a second image strip. Each load call replaces its
 * own image and repaints. The mouse handlers track normal, hover and pressed states. A press
 * inside sends a button-down notice, and a release inside after that press sends a click.
 */
#include "orv/PhotoFrame.h"

#include "controls/PictureDrawing.h"

namespace Orv {

namespace {

// This is the size of all four border corners, in source pixels, for the nine-grid.
constexpr int kBorderCorner = 12;
// The border strip's frame that frames the picture in every state.
constexpr int kBorderFrame = 1;

enum : int { kNormal = 0, kHover = 1, kPressed = 2 };

}  // namespace

CPhotoFrame::CPhotoFrame(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, visible, enabled),
      m_picture(std::make_unique<detail::Picture>()),
      m_border(std::make_unique<detail::OwnedImage>()) {}

CPhotoFrame::~CPhotoFrame() = default;

const wchar_t* CPhotoFrame::GetClassNameW() {
    return L"CPhotoFrame";
}

int CPhotoFrame::SetPhotoFrame(const wchar_t* file, int frames) {
    const bool loaded = m_picture->LoadFile(file, frames);
    // The control repaints even when loading fails, because a failed load has already dropped the
    // old picture.
    UpdateControl(1, 0);
    return loaded ? 1 : 0;
}

int CPhotoFrame::SetPhotoFrame(unsigned resId, CString, int frames) {
    const bool loaded = m_picture->LoadResource(resId, frames);
    UpdateControl(1, 0);
    return loaded ? 1 : 0;
}

int CPhotoFrame::SetImage(const wchar_t* file, int frames) {
    const bool loaded = m_border->LoadFile(file, frames);
    UpdateControl(1, 0);
    return loaded ? 1 : 0;
}

int CPhotoFrame::SetImage(unsigned resId, CString, int frames) {
    const bool loaded = m_border->LoadResource(resId, frames);
    UpdateControl(1, 0);
    return loaded ? 1 : 0;
}

CPoint CPhotoFrame::GetImageSize() const {
    return m_picture->FrameSize();
}

int CPhotoFrame::SetShowMode(enumShowMode mode, int param) {
    if (!m_picture->SetShowMode(mode, param)) return 0;
    UpdateControl(1, 0);
    return 1;
}

void CPhotoFrame::SetShowModeMID(int left, int top, int right, int bottom) {
    if (m_picture->SetBorders(left, top, right, bottom)) UpdateControl(1, 0);
}

void CPhotoFrame::SetCustomRect(CRect source) {
    if (m_picture->SetCustomRect(source)) UpdateControl(1, 0);
}

void CPhotoFrame::SetState(int state) {
    // Every state shows the same border frame, so a state change needs no repaint.
    m_state = state;
}

int CPhotoFrame::OnControlMouseMove(unsigned, CPoint point) {
    const bool inside = GetRect().PtInRect(point);
    // While the button is pressed, moving does not change the state, so dragging out and back in
    // still ends in a click.
    if (IsEnabled() && m_state != kPressed) SetState(inside ? kHover : kNormal);
    return inside ? 1 : 0;
}

int CPhotoFrame::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
    SetState(kPressed);
    SendMessageW(NOTIFY_BUTTONDOWN);
    return 1;
}

int CPhotoFrame::OnControlLButtonUp(unsigned, CPoint point) {
    const bool wasPressed = m_state == kPressed;
    // A release outside the control or while it is disabled cancels the press without a click.
    if (!IsEnabled() || !GetRect().PtInRect(point)) {
        SetState(kNormal);
        return 0;
    }
    SetState(kHover);
    if (wasPressed) SendMessageW(NOTIFY_CLICK);
    return 1;
}

void CPhotoFrame::DrawControl(Canvas& canvas, CRect) {
    DrawCached(canvas, [this](Canvas& cache) {
        const CRect rect = GetRect();
        int h = 0, v = 0;
        GetAlignment(h, v);
        m_picture->Draw(cache, rect, h, v);
        // The border is drawn after the picture, so it lies on top of it.
        if (!m_border->IsEmpty())
            detail::DrawFrameGrid(cache, m_border->GetBitmap(), m_border->FrameRect(kBorderFrame), rect,
                                  Borders{kBorderCorner, kBorderCorner, kBorderCorner, kBorderCorner});
    });
}

}  // namespace Orv
