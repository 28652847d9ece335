/*
 * Keeps a list of decoded images, each a horizontal strip of equal-width frames, looked up by
 * position or by id, and draws one frame into a rectangle. One mutex guards the entry vector and
 * the draw size. Entries are decoded outside the lock and only inserted under it. Drawing works on
 * a copy taken by CopyItem, while GetItemImageData and GetImageDataByID hand out pointers into
 * entries that DelAllImages frees.
 */
#include "orv/ImageList.h"

#include <algorithm>

#include "orv/Render.h"

namespace Orv {

namespace {

// A frame count below 1 becomes 1. The frame width is whole-number division, so a 100-pixel image
// with 3 frames gives 33-pixel frames and leaves the last column unused. The image is held by a
// shared_ptr so that copies of the entry share the decoded pixels.
std::unique_ptr<ImageListEntry> MakeEntry(const wchar_t* path, int id, int frames) {
    auto entry = std::make_unique<ImageListEntry>();
    entry->image = std::make_shared<const Image>(MRender::LoadImageFromFile(path));
    entry->frames = std::max(frames, 1);
    entry->frameWidth = entry->image->Width() / entry->frames;
    entry->height = entry->image->Height();
    entry->id = id;
    entry->path = path;
    return entry;
}

}  // namespace

int MImageList::AddImage(const wchar_t* path, int id, int frames) {
    return InsertImage(-1, path, id, frames);
}

// Index -1 appends; any other index must name an existing slot, so the end position itself is
// refused and -1 must be used instead. The result is the position the entry took, or -1, and a
// refused entry is decoded and then discarded.
int MImageList::InsertImage(int index, const wchar_t* path, int id, int frames) {
    if (!path) return -1;
    // Decoding happens outside the lock so readers on other threads are not held up by it.
    auto entry = MakeEntry(path, id, frames);
    std::lock_guard lock(lock_);
    const int count = int(entries_.size());
    if (index < -1 || index >= count) return -1;
    if (index == -1) {
        entries_.push_back(std::move(entry));
        return count;
    }
    entries_.insert(entries_.begin() + index, std::move(entry));
    return index;
}

const ImageListEntry* MImageList::GetItemImageData(int index) const {
    std::lock_guard lock(lock_);
    if (index < 0 || index >= int(entries_.size())) return nullptr;
    return entries_[index].get();
}

const ImageListEntry* MImageList::GetImageDataByID(int id) const {
    std::lock_guard lock(lock_);
    for (const auto& e : entries_)
        if (e->id == id) return e.get();
    return nullptr;
}

// What is read is read under the lock: DelAllImages on another thread frees the entries once it is released.
std::optional<ImageListEntry> MImageList::CopyItem(int index) const {
    std::lock_guard lock(lock_);
    if (index < 0 || index >= int(entries_.size())) return std::nullopt;
    return *entries_[index];
}

CString MImageList::GetImagePath(int index) const {
    std::lock_guard lock(lock_);
    return index >= 0 && index < int(entries_.size()) ? entries_[index]->path : CString();
}

CString MImageList::GetImagePathByID(int id) const {
    std::lock_guard lock(lock_);
    for (const auto& e : entries_)
        if (e->id == id) return e->path;
    return CString();
}

int MImageList::GetImageCount() const {
    std::lock_guard lock(lock_);
    return int(entries_.size());
}

void MImageList::DelAllImages() {
    std::lock_guard lock(lock_);
    entries_.clear();
}

void MImageList::SetDrawImgSize(int width, int height) {
    std::lock_guard lock(lock_);
    drawSize_ = {width, height};
}

CPoint MImageList::GetIconSize() const {
    std::lock_guard lock(lock_);
    return drawSize_;
}

// Frame 0 is stretched over the whole rectangle, whatever the frame count.
void MImageList::DrawItemIcon(Canvas& canvas, const CRect& rect, int index) const {
    const std::optional<ImageListEntry> e = CopyItem(index);
    if (!e || e->image->IsEmpty() || e->frameWidth <= 0 || rect.IsRectEmpty()) return;
    canvas.DrawBitmap(e->image->GetBitmap(), CRect(0, 0, e->frameWidth, e->height), RectF(rect));
}

// The state is clamped to a frame: with 4 frames, state 7 draws frame 3 and state -2 draws frame
// 0. The frame keeps its natural size, is centred in the rectangle, and is clipped so a larger
// frame cannot spill outside it.
void MImageList::DrawItemIcon(Canvas& canvas, const CRect& rect, int index, int state) const {
    const std::optional<ImageListEntry> e = CopyItem(index);
    if (!e || e->image->IsEmpty() || e->frameWidth <= 0 || rect.IsRectEmpty()) return;
    const int frame = std::clamp(state, 0, e->frames - 1);
    const CPoint at =
        MRender::GetOriginPoint(rect.Width(), rect.Height(), e->frameWidth, e->height, DT_CENTER, DT_VCENTER);
    canvas.PushClip(rect);
    canvas.DrawBitmap(e->image->GetBitmap(),
                      CRect(frame * e->frameWidth, 0, (frame + 1) * e->frameWidth, e->height),
                      RectF(rect.left + at.x, rect.top + at.y, e->frameWidth, e->height));
    canvas.PopClip();
}

}  // namespace Orv
