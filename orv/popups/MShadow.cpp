/*
 * Holds shadow settings. Each setter checks its range and returns 1 when the value is stored, or 0
 * when it is refused and the old value stays. Create records the paint manager only when show_ is
 * set and layered windows are available.
 */
#include "orv/MShadow.h"

#include "orv/MDialog.h"

namespace Orv {

bool MShadow::Initialize(bool) {
    return MDialog::IsLayeredAvailable();
}

int MShadow::Create(PaintManager* manager) {
    // A shadow that is not shown, or cannot be layered, is never attached to a manager.
    if (!manager || !show_ || !Initialize()) return 0;
    manager_ = manager;
    return 1;
}

int MShadow::SetSize(int size) {
    // Both size and offset accept only -35 to 35 inclusive.
    if (size < -35 || size > 35) return 0;
    size_ = size;
    return 1;
}

int MShadow::SetSharpness(unsigned sharpness) {
    if (sharpness > 35) return 0;
    sharpness_ = sharpness;
    return 1;
}

int MShadow::SetDarkness(unsigned darkness) {
    if (darkness > 255) return 0;
    darkness_ = darkness;
    return 1;
}

int MShadow::SetPosition(int x, int y) {
    if (x < -35 || x > 35 || y < -35 || y > 35) return 0;
    x_ = x;
    y_ = y;
    return 1;
}

int MShadow::SetColor(ColorRef color) {
    // Only the low 24 colour bits are kept.
    color_ = color & 0xFFFFFF;
    return 1;
}

int MShadow::SetImage(const wchar_t* file) {
    if (!file || !*file) return 0;
    imageFile_ = file;
    imageId_ = 0;
    // Setting an image by file clears the resource id, and the resource overload clears the file,
    // so only one source is set at a time.
    imageMode_ = true;
    return 1;
}

int MShadow::SetImage(unsigned resId) {
    if (resId == 0) return 0;
    imageId_ = resId;
    imageFile_.clear();
    imageMode_ = true;
    return 1;
}

int MShadow::SetShadowCorner(CRect corner) {
    // Every corner margin must be non-negative.
    if (corner.left < 0 || corner.top < 0 || corner.right < 0 || corner.bottom < 0) return 0;
    corner_ = corner;
    return 1;
}

int MShadow::CopyShadow(const MShadow* other) {
    if (!other) return 0;
    // Every setting is copied except manager_ and show_.
    size_ = other->size_;
    sharpness_ = other->sharpness_;
    darkness_ = other->darkness_;
    x_ = other->x_;
    y_ = other->y_;
    color_ = other->color_;
    imageMode_ = other->imageMode_;
    imageFile_ = other->imageFile_;
    imageId_ = other->imageId_;
    corner_ = other->corner_;
    return 1;
}

}  // namespace Orv
