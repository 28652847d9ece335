#include "orv/MPicture.h"

#include "controls/PictureDrawing.h"

namespace Orv {

MPicture::MPicture(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, visible, enabled), m_picture(std::make_unique<detail::Picture>()) {}

MPicture::~MPicture() = default;

const wchar_t* MPicture::GetClassNameW() {
    return L"MPicture";
}

int MPicture::SetImage(const wchar_t* file, int frames) {
    const bool loaded = m_picture->LoadFile(file, frames);
    UpdateControl(1, 0);
    return loaded ? 1 : 0;
}

int MPicture::SetImage(unsigned resId, CString, int frames) {
    const bool loaded = m_picture->LoadResource(resId, frames);
    UpdateControl(1, 0);
    return loaded ? 1 : 0;
}

CPoint MPicture::GetImageSize() const {
    return m_picture->FrameSize();
}

int MPicture::SetShowMode(enumShowMode mode, int param) {
    if (!m_picture->SetShowMode(mode, param)) return 0;
    UpdateControl(1, 0);
    return 1;
}

enumShowMode MPicture::GetShowMode() const {
    return m_picture->GetShowMode();
}

void MPicture::SetShowModeMID(int left, int top, int right, int bottom) {
    if (m_picture->SetBorders(left, top, right, bottom)) UpdateControl(1, 0);
}

void MPicture::SetCustomRect(CRect source) {
    if (m_picture->SetCustomRect(source)) UpdateControl(1, 0);
}

namespace {

// A picture over most of a window (a background) is drawn each time rather than through the control's
// cache: the cache would hold 4 MB for what is one nine-grid or stretch of a small image.
constexpr long long kLargestCachedArea = 1024 * 512;

}  // namespace

void MPicture::DrawControl(Canvas& canvas, CRect) {
    const auto paint = [this](Canvas& target) {
        int h = 0, v = 0;
        GetAlignment(h, v);
        m_picture->Draw(target, GetRect(), h, v);
    };
    const CRect rect = GetRect();
    if (static_cast<long long>(rect.Width()) * rect.Height() > kLargestCachedArea) {
        if (!GetMemBitmap().IsNull()) GetMemBitmap() = Bitmap();
        if (!canvas.IsNull()) paint(canvas);
        return;
    }
    DrawCached(canvas, paint);
}

}  // namespace Orv
