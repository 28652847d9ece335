#pragma once

#include <memory>

#include "orv/MPicture.h"

namespace Orv {

namespace detail {
class Picture;
class OwnedImage;
}  // namespace detail

// A clickable picture in a border: the picture by its show mode, with frame 1 of the border strip drawn
// over it as a nine-grid. It reports presses and clicks like a plain button and keeps a state (0 normal,
// 1 hover, 2 pressed) for its parent to read. Owns both images.
class ORV_API CPhotoFrame : public MControlFont {
public:
    CPhotoFrame(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
    ~CPhotoFrame() override;

    const wchar_t* GetClassNameW() override;
    void DrawControl(Canvas& canvas, CRect clip) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;

    // The picture; 1 when it loaded, else 0 and only the background (and border) remain.
    int SetPhotoFrame(const wchar_t* file, int frames);
    int SetPhotoFrame(unsigned resId, CString resType, int frames);
    // The border strip; 1 when it loaded, else 0 and no border.
    int SetImage(const wchar_t* file, int frames) override;
    int SetImage(unsigned resId, CString resType, int frames) override;
    CPoint GetImageSize() const;
    int SetShowMode(enumShowMode mode, int param = 4);
    void SetShowModeMID(int left, int top, int right, int bottom);
    void SetCustomRect(CRect source);

    int GetState() const { return m_state; }

private:
    void SetState(int state);

    std::unique_ptr<detail::Picture> m_picture;
    std::unique_ptr<detail::OwnedImage> m_border;
    int m_state = 0;
};

}  // namespace Orv
