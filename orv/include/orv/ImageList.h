#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "orv/Canvas.h"
#include "orv/Export.h"
#include "orv/Geometry.h"
#include "orv/Image.h"
#include "orv/String.h"

namespace Orv {

struct ImageListEntry {
    std::shared_ptr<const Image> image;  // empty when the file could not be loaded
    int frameWidth = 0;
    int height = 0;
    int id = 0;
    int frames = 1;
    CString path;
};

// A list of images by full path (not under the skin folder). Entries are kept even when loading fails so
// that indexes stay as the caller counted them. Every operation may be called from any thread; the entry
// pointers handed out stay valid until DelAllImages, so a thread that may race with it reads through the
// copying accessors (paths, drawing) instead.
class ORV_API MImageList {
public:
    int AddImage(const wchar_t* path, int id, int frames);
    // Before index; -1 appends. -1 for a null path or an index outside -1 .. count - 1.
    int InsertImage(int index, const wchar_t* path, int id, int frames);

    const ImageListEntry* GetItemImageData(int index) const;
    const ImageListEntry* GetImageDataByID(int id) const;
    CString GetImagePath(int index) const;
    CString GetImagePathByID(int id) const;
    int GetImageCount() const;
    void DelAllImages();

    void SetDrawImgSize(int width, int height);
    CPoint GetIconSize() const;

    void DrawItemIcon(Canvas& canvas, const CRect& rect, int index) const;
    void DrawItemIcon(Canvas& canvas, const CRect& rect, int index, int state) const;

private:
    // A copy taken under the lock, its image shared rather than decoded again; none for a bad index.
    std::optional<ImageListEntry> CopyItem(int index) const;

    // Entries are heap nodes so the pointers handed out survive inserts.
    std::vector<std::unique_ptr<ImageListEntry>> entries_;
    CPoint drawSize_;
    mutable std::mutex lock_;
};

}  // namespace Orv
