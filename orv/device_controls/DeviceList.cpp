/*
 * Shows one card for each device whose state is non-zero, in a horizontal row that scrolls with
 * the mouse wheel when it is wider than the list, and selects a device when it is clicked. Devices
 * stay in m_devices in the order they were added. PresentIndexes picks the shown ones, GetCardRect
 * places them and DeviceAt hit-tests them, and ClampScroll keeps m_scroll within GetScrollMax
 * after changes to states, card size or the list's width. The selection is stored as an index but
 * reported as a device type. NOTIFY_CLICK is sent only for devices with a positive state.
 */
#include "orv/DeviceList.h"

#include <algorithm>
#include <cstdint>

#include "orv/Canvas.h"
#include "orv/ControlHost.h"
#include "orv/Format.h"
#include "orv/Manager.h"
#include "orv/Render.h"

namespace Orv {

namespace {

constexpr Argb kCardFill = 0xC80F1011;
constexpr Argb kVersionText = 0xFF969696;
constexpr int kHandCursor = 32649;
constexpr int kArrowCursor = 32512;
// The mode image is a strip of this many equal frames, one per device kind.
constexpr int kModeFrames = 3;
// Far beyond any screen, and small enough that card positions never overflow.
constexpr int kMaxCardSide = 1 << 16;

}  // namespace

CDeviceList::CDeviceList(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MPanel(parent, id, rect, visible, enabled) {
    m_nameLayout.SetWrap(TextWrap::SingleLineEllipsis);
    m_versionLayout.SetWrap(TextWrap::SingleLineEllipsis);
}

CDeviceList::~CDeviceList() = default;

const wchar_t* CDeviceList::GetClassNameW() {
    return L"CDeviceList";
}

int CDeviceList::AddDevice(const CString& name, int deviceType, const CString& pictureFile) {
    DeviceRecord device;
    device.name = name;
    device.type = deviceType;
    // With no picture file the device has no picture and its card shows none.
    if (!pictureFile.empty()) device.picture = MRender::LoadImageFromFile(pictureFile);
    m_devices.push_back(std::move(device));
    UpdateControl(1, 0);
    return GetItemCount() - 1;
}

void CDeviceList::ClearList() {
    m_devices.clear();
    m_hover = -1;
    // After a clear the selection is index 0, not -1.
    m_selected = 0;
    m_pressed = -1;
    m_scroll = 0;
    UpdateControl(1, 0);
}

const DeviceRecord* CDeviceList::GetDevice(int index) const {
    return index >= 0 && index < GetItemCount() ? &m_devices[std::size_t(index)] : nullptr;
}

int CDeviceList::FindType(int deviceType) const {
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_devices[std::size_t(i)].type == deviceType) return i;
    return -1;
}

void CDeviceList::SetAllDeviceState(int state) {
    for (DeviceRecord& device : m_devices) device.state = state;
    // Cards come and go with the states: whatever the pointer was over may be gone.
    m_hover = -1;
    ClampScroll();
    UpdateControl(1, 0);
}

void CDeviceList::SetDeviceState(int deviceType, int kind, int online) {
    const int index = FindType(deviceType);
    if (index < 0) return;
    DeviceRecord& device = m_devices[std::size_t(index)];
    device.kind = kind;
    // online is applied only while the state is still 0, so a state set earlier is never
    // overwritten here.
    if (device.state == 0) device.state = online;
    ClampScroll();
    UpdateControl(1, 0);
}

int CDeviceList::GetDeviceState(int deviceType) const {
    const int index = FindType(deviceType);
    return index < 0 ? 0 : m_devices[std::size_t(index)].state;
}

void CDeviceList::SetDeviceVersion(int deviceType, int version) {
    const int index = FindType(deviceType);
    if (index < 0) return;
    m_devices[std::size_t(index)].version = version;
    UpdateControl(1, 0);
}

void CDeviceList::SetSelectDevice(int deviceType) {
    int first = -1;
    int match = -1;
    // Only devices with a positive state count; the loop stops at the first type match, otherwise
    // the first such device is selected, and -1 if there is none.
    for (int i = 0; i < GetItemCount() && match < 0; ++i) {
        const DeviceRecord& device = m_devices[std::size_t(i)];
        if (device.state <= 0) continue;
        if (first < 0) first = i;
        if (device.type == deviceType) match = i;
    }
    m_selected = match >= 0 ? match : first;
    UpdateControl(1, 0);
}

int CDeviceList::GetSelectDevice() const {
    if (m_devices.empty()) return 0;
    // An out-of-range selection reports the first device's type; an empty list reports 0.
    const int index = m_selected >= 0 && m_selected < GetItemCount() ? m_selected : 0;
    return m_devices[std::size_t(index)].type;
}

void CDeviceList::SetVersionDesc(const CString& wiredCaption, const CString& wirelessCaption) {
    m_wiredCaption = wiredCaption;
    m_wirelessCaption = wirelessCaption;
    UpdateControl(1, 0);
}

int CDeviceList::SetBatteryIcon(const wchar_t* valueImage, const wchar_t* chargeImage) {
    ControlHost* host = GetManager();
    m_batteryValue = host && valueImage ? host->LoadSkinImage(valueImage) : nullptr;
    m_batteryCharge = host && chargeImage ? host->LoadSkinImage(chargeImage) : nullptr;
    // Returns 1 only when both images loaded; a missing host or name leaves that image null.
    return m_batteryValue && m_batteryCharge ? 1 : 0;
}

int CDeviceList::SetDevModeImage(const CString& file) {
    ControlHost* host = GetManager();
    const Bitmap* image = host && !file.empty() ? host->LoadSkinImage(file.c_str()) : nullptr;
    // The image must be at least kModeFrames pixels wide to yield frames of non-zero width.
    m_modeImage = image && !image->IsNull() && image->Width() >= kModeFrames ? image : nullptr;
    UpdateControl(1, 0);
    return m_modeImage ? 1 : 0;
}

int CDeviceList::SetCardSize(int width, int height) {
    // Each side must be between 40 and kMaxCardSide; otherwise nothing changes and 0 is returned.
    if (width < 40 || height < 40 || width > kMaxCardSide || height > kMaxCardSide) return 0;
    m_cardWidth = width;
    m_cardHeight = height;
    ClampScroll();
    UpdateControl(1, 0);
    return 1;
}

std::vector<int> CDeviceList::PresentIndexes() const {
    std::vector<int> present;
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_devices[std::size_t(i)].state != 0) present.push_back(i);
    return present;
}

int CDeviceList::GetScrollMax() const {
    const std::int64_t cards = std::int64_t(PresentIndexes().size());
    const std::int64_t pitch = m_cardWidth + kCardGap;
    // Scrolling starts only when the cards together are wider than the list.
    if (cards <= 1 || cards * pitch - kCardGap <= GetRect().Width()) return 0;
    return int(std::min<std::int64_t>((cards - 1) * pitch, INT32_MAX));
}

void CDeviceList::ClampScroll() {
    m_scroll = std::clamp(m_scroll, 0, GetScrollMax());
}

CRect CDeviceList::GetCardRect(int index) const {
    const std::vector<int> present = PresentIndexes();
    const auto at = std::find(present.begin(), present.end(), index);
    if (at == present.end()) return {};
    const CRect r = GetRect();
    const int count = int(present.size());
    const int pitch = m_cardWidth + kCardGap;
    // Cards that fit stand together in the middle; otherwise the first one does, and the rest follow.
    const std::int64_t total = std::int64_t(count) * pitch - kCardGap;
    // Cards that fit are centred as a group: a 620-pixel row in a 1000-pixel list starts 190
    // pixels in; otherwise the first card is centred and scrolling moves the rest into view.
    const std::int64_t first = total <= r.Width() ? (r.Width() - total) / 2 : (r.Width() - m_cardWidth) / 2;
    const std::int64_t left = r.left + first + std::int64_t(at - present.begin()) * pitch - m_scroll;
    const int top = r.top + (r.Height() - m_cardHeight) / 2;
    // Positions that would overflow int give an empty rectangle, so such a card is neither drawn
    // nor hit.
    if (left > INT32_MAX - m_cardWidth || left < INT32_MIN / 2) return {};
    return CRect(int(left), top, int(left) + m_cardWidth, top + m_cardHeight);
}

CString CDeviceList::GetVersionText(int index) const {
    const DeviceRecord* device = GetDevice(index);
    // Versions 0 and 1 give no line. Otherwise the version appears in hex after the caption,
    // wireless when kind is non-zero, so version 0x1A shows "v1A".
    if (!device || device->version <= 1) return {};
    return Format(L"%s: v%X", device->kind != 0 ? m_wirelessCaption : m_wiredCaption,
                  unsigned(device->version));
}

int CDeviceList::DeviceAt(CPoint point) const {
    if (!GetRect().PtInRect(point)) return -1;
    // The first present card containing the point wins.
    for (int index : PresentIndexes())
        if (GetCardRect(index).PtInRect(point)) return index;
    return -1;
}

int CDeviceList::OnControlMouseMove(unsigned, CPoint point) {
    if (!IsEnabled()) return 0;
    const int hover = DeviceAt(point);
    if (hover != m_hover) {
        m_hover = hover;
        UpdateControl(1, 0);
    }
    return GetRect().PtInRect(point) ? 1 : 0;
}

int CDeviceList::OnControlSetCursor(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point) || !GetManager()) return 0;
    GetManager()->SetCursor(DeviceAt(point) >= 0 ? kHandCursor : kArrowCursor);
    return 1;
}

int CDeviceList::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
    m_pressed = DeviceAt(point);
    if (m_pressed >= 0 && GetManager()) GetManager()->SetCursor(kHandCursor);
    return 1;
}

int CDeviceList::OnControlLButtonUp(unsigned, CPoint point) {
    if (!IsEnabled()) return 0;
    const int pressed = m_pressed;
    m_pressed = -1;
    const int index = DeviceAt(point);
    // The release must land on the same card as the press.
    if (index < 0 || index != pressed) return 0;
    m_selected = index;
    UpdateControl(1, 0);
    if (GetManager()) GetManager()->SetCursor(kArrowCursor);
    // A card with a negative state can be selected, but clicking it sends no notice.
    if (m_devices[std::size_t(index)].state > 0) SendMessageW(NOTIFY_CLICK);
    return 1;
}

int CDeviceList::OnControlScroll(int, unsigned direction, CPoint) {
    const int max = GetScrollMax();
    // Returns 0 when the row does not scroll, leaving the wheel to other controls.
    if (max <= 0) return 0;
    // Direction 1 scrolls forward by kWheelStep and any other value backward; hover is cleared
    // because the cards moved under the pointer.
    const int scroll = std::clamp(m_scroll + (direction == 1 ? kWheelStep : -kWheelStep), 0, max);
    if (scroll != m_scroll) {
        m_scroll = scroll;
        m_hover = -1;
        UpdateControl(1, 0);
    }
    return 1;
}

void CDeviceList::SetControlRect(CRect rect) {
    MPanel::SetControlRect(rect);
    // A wider list may need less scroll, or none.
    ClampScroll();
}

CRect CDeviceList::GetImageRect(int imageWidth, int imageHeight, CRect box) {
    if (imageWidth <= 0 || imageHeight <= 0 || box.IsRectEmpty()) return {};
    const std::int64_t w = box.Width();
    const std::int64_t h = box.Height();
    // Width-limited when the image is relatively wider than the box, else height-limited.
    std::int64_t fitW = w;
    // A 400x200 image in a 300x300 box fits as 300x150, 75 pixels down; a 200x400 image gives 600,
    // too tall, so it becomes 150x300.
    std::int64_t fitH = w * imageHeight / imageWidth;
    if (fitH > h) {
        fitH = h;
        fitW = h * imageWidth / imageHeight;
    }
    const int left = box.left + int((w - fitW) / 2);
    const int top = box.top + int((h - fitH) / 2);
    return CRect(left, top, left + int(fitW), top + int(fitH));
}

void CDeviceList::DrawRoundRectange(Canvas& canvas, double x, double y, double w, double h, double r,
                                    Argb colour) {
    if (w <= 0 || h <= 0) return;
    // The radius is capped at half of each side, and the stroke is 2 pixels.
    canvas.StrokeRoundRect(RectF(x, y, w, h), std::min({r, w / 2, h / 2}), colour, 2);
}

void CDeviceList::DrawControl(Canvas& canvas, CRect) {
    canvas.PushClip(GetRect());
    for (int index : PresentIndexes()) {
        const CRect card = GetCardRect(index);
        // Cards wholly outside the list are skipped.
        if (CRect::Intersect(card, GetRect()).IsRectEmpty()) continue;
        DrawCard(canvas, m_devices[std::size_t(index)], index, card);
    }
    canvas.PopClip();
}

void CDeviceList::DrawCard(Canvas& canvas, const DeviceRecord& device, int index, const CRect& card) {
    const Argb accent = Manager::GetSelectColor();
    const double w = card.Width();
    const double h = card.Height();
    // The skin's card face when there is one, else the plain fill.
    if (const Bitmap* face = GetStateImage();
        face && !face->IsNull() && face->Width() > 2 && face->Height() > 2) {
        // The corner is at most 8 and under half of each side of the face, so a middle slice
        // always remains.
        const int corner = std::min({8, face->Width() / 2 - 1, face->Height() / 2 - 1});
        canvas.DrawNineGrid(*face, CRect(0, 0, face->Width(), face->Height()), card,
                            Borders{corner, corner, corner, corner});
    } else {
        canvas.FillRoundRect(RectF(card.left + 1, card.top + 1, w - 2, h - 2), 4, kCardFill);
    }
    // The hovered card gets the full accent, the selected one the accent at half alpha, and other
    // cards a frame in the fill colour.
    const Argb frame = index == m_hover      ? accent
                       : index == m_selected ? (accent & 0x00FFFFFF) | 0x80000000
                                             : kCardFill;
    DrawRoundRectange(canvas, card.left + 1, card.top + 1, w - 2, h - 2, 4, frame);

    // The program's cards keep its measures; smaller cards keep the same order with tighter margins, the
    // name above the picture and the version line below it.
    const bool compact = m_cardWidth < kCardWidth;
    const int pad = compact ? 12 : 20;
    const int nameSize = compact ? 14 : 25;
    Font nameFont = GetFont();
    nameFont.pixelSize = nameSize;
    nameFont.weight = 700;
    m_nameLayout.SetFont(nameFont);
    const int modeW = m_modeImage ? m_modeImage->Width() / kModeFrames : 0;
    // The name leaves room for the mode icon plus a 6-pixel gap, and its layout is never narrower
    // than 10 pixels.
    m_nameLayout.SetWidth(std::max(card.Width() - 2 * pad - (modeW ? modeW + 6 : 0), 10));
    m_nameLayout.SetText(device.name);
    const int nameH = m_nameLayout.Size().y;
    canvas.DrawText(m_nameLayout, card.left + pad, card.top + pad, 0xFFFFFFFF);

    const CString version = GetVersionText(index);
    const int versionH = compact ? 26 : 40;
    // Compact cards fit the picture between the name and the version line; full-size cards use
    // fixed margins of 50 pixels at the top and sides and 20 at the bottom.
    const CRect pictureBox = compact
                                 ? CRect(card.left + pad, card.top + pad + nameH + 6, card.right - pad,
                                         card.bottom - (version.empty() ? pad : versionH + 4))
                                 : CRect(card.left + 50, card.top + 50, card.right - 50, card.bottom - 20);
    if (!device.picture.IsEmpty()) {
        const Bitmap& bitmap = device.picture.GetBitmap();
        const CRect fit = GetImageRect(bitmap.Width(), bitmap.Height(), pictureBox);
        if (!fit.IsRectEmpty())
            canvas.DrawBitmap(bitmap, CRect(0, 0, bitmap.Width(), bitmap.Height()), RectF(fit));
    }

    // A kind outside 0 to kModeFrames - 1 draws no icon; otherwise frame number kind is cut from
    // the strip.
    if (modeW && device.kind >= 0 && device.kind < kModeFrames) {
        const int fh = m_modeImage->Height();
        canvas.DrawBitmap(*m_modeImage, CRect(device.kind * modeW, 0, (device.kind + 1) * modeW, fh),
                          RectF(card.right - pad - modeW, card.top + pad - 2, modeW, fh));
    }

    if (!version.empty()) {
        Font versionFont = GetFont();
        versionFont.pixelSize = compact ? 12 : 16;
        versionFont.weight = 400;
        m_versionLayout.SetFont(versionFont);
        m_versionLayout.SetWidth(std::max(card.Width() - 2 * pad, 10));
        m_versionLayout.SetText(version);
        const int lineH = compact ? 20 : 30;
        // The version text is centred vertically in a lineH band that starts versionH pixels above
        // the card's bottom.
        canvas.DrawText(m_versionLayout, card.left + pad,
                        card.bottom - versionH + (lineH - m_versionLayout.Size().y) / 2, kVersionText);
    }
}

}  // namespace Orv
