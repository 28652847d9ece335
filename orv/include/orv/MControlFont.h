#pragma once

#include <memory>

#include "orv/Color.h"
#include "orv/MControl.h"
#include "orv/Render.h"
#include "orv/Text.h"

namespace Orv {

// Font style bits.
constexpr unsigned FONT_STYLE_BOLD = 1;
constexpr unsigned FONT_STYLE_ITALIC = 2;
constexpr unsigned FONT_STYLE_UNDERLINE = 4;

// A control with a title, a font, a text colour and a strip of state images. The text layout is built
// once and kept until the title or the font changes, because laying text out costs far more than
// drawing it. The state image belongs to the host's image cache; the control only borrows it.
class ORV_API MControlFont : public MControl {
public:
    MControlFont(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
    ~MControlFont() override;

    const wchar_t* GetClassNameW() override;

    virtual void SetTextFont(CString name);
    virtual void SetTextColor(Argb colour);
    virtual int SetImage(unsigned resId, CString resType, int frames);
    virtual int SetImage(const wchar_t* file, int frames);
    virtual void SetControlTitle(const wchar_t* title);
    virtual CString GetControlTitle();

    void SetTitle(const wchar_t* title);
    CString GetTitle() { return GetControlTitle(); }
    void SetAlignment(int h);
    void SetVAlignment(int v);
    void SetAlignment(int h, int v);
    void GetAlignment(int& h, int& v) const {
        h = m_hAlign;
        v = m_vAlign;
    }
    void SetFont(const wchar_t* name, int size, unsigned style);
    void SetFontName(CString name);
    void SetFontWidth(int size);
    void SetTextRenderingHint(int hint);
    int GetTextRenderingHint() const { return m_renderHint; }
    // The family of a font the window registered under that name (a private font); empty when it has none.
    CString GetFontFamily(const wchar_t* name) const;
    // The font of the title as the text system takes it.
    Font GetFont() const;
    // The cached layout of the title (built on first use after a change).
    TextLayout& GetGDIFont();
    void ClearGDIFont();

    const CString& GetFontName() const { return m_fontName; }
    int GetFontWidth() const { return m_fontSize; }
    unsigned GetFontStyle() const { return m_fontStyle; }
    Argb GetTextColor() const { return m_textColor; }
    const Bitmap* GetStateImage() const { return m_image; }
    int GetFrameWidth() const { return m_frameWidth; }
    int GetImageHeight() const { return m_imageHeight; }
    int GetFrames() const { return m_frames; }

private:
    int TakeImage(const Bitmap* image, int frames);

    CString m_title;
    CString m_fontName;
    CString m_imageFile;
    int m_fontSize;
    Argb m_textColor = 0xFFFFFFFF;
    unsigned m_fontStyle = 0;
    int m_hAlign = DT_LEFT;
    int m_vAlign = DT_VCENTER;
    int m_renderHint = 5;
    std::unique_ptr<TextLayout> m_layout;
    const Bitmap* m_image = nullptr;
    int m_frameWidth = 0;
    int m_imageHeight = 0;
    int m_frames = 4;
};

}  // namespace Orv
