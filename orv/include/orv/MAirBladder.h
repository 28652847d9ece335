#pragma once

#include "orv/Geometry.h"
#include "orv/Image.h"
#include "orv/MWindow.h"
#include "orv/String.h"
#include "orv/Text.h"

namespace Orv {

// Kinds of bubble: type 4 stays until it is hidden, every other type hides itself after five seconds.
using AIRBLADDER_TYPE = int;
constexpr AIRBLADDER_TYPE AIRBLADDER_TYPE_STAY = 4;
// Where the bubble stands against its anchor point (see BubbleRect).
using AIRBLADDER_MODE = int;

// The bubble tip buttons show beside themselves: a short text on the skin's bubble background, in a
// window of the tooltip kind that never takes the focus. Owned by a paint manager, which makes it on
// first use (PaintManager::SetAirBladderMsg) and shows or hides it (ShowAirBladder).
class ORV_API MAirBladder : public MWindow {
public:
    static constexpr unsigned kHideTimer = 10;
    static constexpr unsigned kHideAfterMs = 5000;
    static constexpr int kFontPixels = 14;
    static constexpr int kCorner = 6;

    MAirBladder();
    ~MAirBladder() override;

    LResult OnWindowMessage(MessageId msg, WParam wParam, LParam lParam) override;
    int OnInitDialog() override;

    // Makes the hidden window owned by owner and loads the skin's bubble images.
    bool CreateBladder(WindowHandle owner);

    // 0 for a null text; 1 otherwise. The same text, anchor, type and mode again change nothing (the hide
    // timer is not restarted). The window is fitted to the text but not shown.
    int SetAirBladderMsg(const wchar_t* text, CPoint anchor, AIRBLADDER_TYPE type, AIRBLADDER_MODE mode);
    bool LoadBKImage(const CString& file);
    bool LoadArrowLImage(const CString& file);
    bool LoadArrowRImage(const CString& file);
    bool LoadArrowTImage(const CString& file);
    void SetBackMode(int mode, int corner);
    // Fits the window to the text around the anchor, kept on the screen, and repaints it.
    void AutoFit();
    void LoadTempFont();

    // The window rectangle for a text of width w and total height h (all its lines) at the anchor, by
    // mode: 1 right of and below the anchor, 2 to its left, 3 below it, 4 centred above it, 5 right of it
    // and a little raised. Unknown modes give an empty rectangle.
    static CRect BubbleRect(AIRBLADDER_MODE mode, CPoint anchor, int w, int h);

    const CString& GetText() const { return text_; }
    AIRBLADDER_TYPE GetType() const { return type_; }
    AIRBLADDER_MODE GetMode() const { return mode_; }
    int GetLineCount() const { return lines_; }
    // Paints the bubble as it appears into target (sized to the window); for the gallery and tests.
    void Render(Bitmap& target);

private:
    void Paint();

    CString text_;
    CPoint anchor_;
    AIRBLADDER_TYPE type_ = 1;
    AIRBLADDER_MODE mode_ = 3;
    int lines_ = 1;
    int corner_ = kCorner;
    bool centred_ = true;
    Image background_;
    Image arrowLeft_, arrowRight_, arrowTop_;
    TextLayout layout_;
    Font font_;
};

}  // namespace Orv
