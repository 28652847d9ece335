#pragma once

#include "orv/EditPanel.h"

namespace Orv {

// Character and paragraph formats are kept as values: the text is drawn in the control's one font.
struct CharFormat {
    unsigned mask = 0;
    unsigned effects = 0;
    int height = 0;
    int offset = 0;
    ColorRef colour = 0;
    CString face;
    bool operator==(const CharFormat&) const = default;
};
struct ParaFormat {
    unsigned mask = 0;
    int alignment = 0;
    int startIndent = 0;
    int rightIndent = 0;
    int offset = 0;
    bool operator==(const ParaFormat&) const = default;
};

// The rich edit family on the library's editing engine. Everything with a plain-text meaning works
// (selection, lines, scrolling, undo, the clipboard, insert and append, limits); positions count
// characters. Rich text itself is not supported: LoadRtf, SaveRtf, StreamIn and StreamOut fail (return
// 0) and formats are only stored. A press inside sends 1, the release after it 2. User-interface thread
// only.
class ORV_API MRichEdit : public EditPanel {
public:
    static constexpr int kDefaultLimit = 256;

    MRichEdit(MObject* parent, unsigned id, CRect rect, const wchar_t* text = L"", int visible = 1,
              int enabled = 1);
    ~MRichEdit() override;

    const wchar_t* GetClassNameW() override;

    int IsMultiLine() const { return m_multiLine; }
    void SetMultiLine(int on);
    int IsWantTab() const { return m_wantTab; }
    void SetWantTab(int on) { m_wantTab = on; }
    int IsWantReturn() const { return m_wantReturn; }
    void SetWantReturn(int on) { m_wantReturn = on; }
    int IsWantCtrlReturn() const { return m_wantCtrlReturn; }
    void SetWantCtrlReturn(int on) { m_wantCtrlReturn = on; }
    int IsRich() const { return m_rich; }
    void SetRich(int on) { m_rich = on; }
    int IsReadOnly() const;
    void SetReadOnly(int on);
    int GetWordWrap() const { return m_wordWrap; }
    void SetWordWrap(int on);
    int GetPassword() const;
    void SetPassword(int on);
    // Only the black circle is drawn.
    void SetPassWordChar(wchar_t) {}
    wchar_t GetPassWordChar() const { return 0x25CF; }
    unsigned GetWinStyle() const { return m_style; }
    void SetWinStyle(unsigned style) { m_style = style; }
    int GetLimitText() const;
    // 0 or less means 32767.
    void SetLimitText(int limit);
    CRect GetTextPadding() const { return m_padding; }
    void SetTextPadding(CRect padding);
    void SetAccumulateDBCMode(int on) { m_accumulateDbc = on; }
    int IsAccumulateDBCMode() const { return m_accumulateDbc; }
    void SetDropAcceptFile(int on) { m_dropAccept = on; }

    long GetTextLength() const;
    int GetModify() const;
    void SetModify(int modified);
    void GetSel(long& start, long& end) const;
    void SetSel(long start, long end);
    void ReplaceSel(const wchar_t* text, int canUndo = 0);
    void ReplaceSelW(const wchar_t* text, int canUndo = 0) { ReplaceSel(text, canUndo); }
    CString GetSelText() const;
    void SetSelAll();
    void SetSelNone();
    int GetZoom(int& numerator, int& denominator) const;
    int SetZoom(int numerator, int denominator);
    int SetZoomOff() { return SetZoom(0, 0); }
    unsigned GetSelectionType() const;
    int GetAutoURLDetect() const { return 0; }
    int SetAutoURLDetect(int) { return 0; }
    unsigned GetEventMask() const { return m_eventMask; }
    unsigned SetEventMask(unsigned mask);
    CString GetTextRange(long start, long end) const;
    void HideSelection(int hide, int) { m_hideSelection = hide; }
    void ScrollCaret();
    long InsertText(long pos, const wchar_t* text, int canUndo = 0);
    long AppendText(const wchar_t* text, int canUndo = 0);
    CharFormat GetDefaultCharFormat() const { return m_defaultChar; }
    int SetDefaultCharFormat(const CharFormat& f);
    CharFormat GetSelectionCharFormat() const { return m_selectionChar; }
    int SetSelectionCharFormat(const CharFormat& f);
    int SetWordCharFormat(const CharFormat& f) { return SetSelectionCharFormat(f); }
    ParaFormat GetParaFormat() const { return m_para; }
    int SetParaFormat(const ParaFormat& f);
    int CanUndo() const;
    int CanRedo() const;
    int CanPaste() const;
    int Undo();
    int Redo();
    void Clear();
    void Copy();
    void Cut();
    void Paste();
    int GetLineCount();
    CString GetLine(int line) const;
    int LineIndex(int line = -1) const;
    int LineLength(int line = -1) const;
    int LineFromChar(long index) const;
    void LineScroll(int lines, int chars = 0);
    void EmptyUndoBuffer();
    unsigned SetUndoLimit(unsigned limit);
    void LineUp() { LineScroll(-1); }
    void LineDown() { LineScroll(1); }
    void PageUp() { LineScroll(-5); }
    void PageDown() { LineScroll(5); }
    void HomeUp();
    void EndDown();
    void LineLeft() {}
    void LineRight() {}
    void PageLeft() {}
    void PageRight() {}
    void HomeLeft() { HomeUp(); }
    void EndRight() { EndDown(); }
    // Rich text in and out is not supported: each returns 0.
    int LoadRtf(const CString& path);
    int SaveRtf(const CString& path);
    long StreamIn(int format, const CString& text);
    long StreamOut(int format, CString& text);
    void SetTipInfo(const wchar_t* tip) { SetTipText(tip); }
    void SetTextFont(CString name) override;
    CString GetText() const;

protected:
    CRect EditTextRect() override;
    void DrawEditFrame(Canvas& canvas) override;
    void OnEditPress() override;
    void OnEditRelease() override;
    void OnEditChanged() override;

private:
    // Start (in characters) of each line of the text.
    std::vector<int> LineStarts() const;

    int m_multiLine = 1;
    int m_wantTab = 1;
    int m_wantReturn = 1;
    int m_wantCtrlReturn = 1;
    int m_rich = 1;
    int m_wordWrap = 0;
    unsigned m_style = 0x200044;
    CRect m_padding{5, 5, 5, 5};
    int m_accumulateDbc = 0;
    int m_dropAccept = 0;
    unsigned m_eventMask = 0;
    int m_hideSelection = 0;
    int m_zoomNum = 0;
    int m_zoomDen = 0;
    CharFormat m_defaultChar;
    CharFormat m_selectionChar;
    ParaFormat m_para;
};

// A single-line rich edit with a rounded frame of its own.
class ORV_API MEditEx : public MRichEdit {
public:
    MEditEx(MObject* parent, unsigned id, CRect rect, const wchar_t* text = L"", int visible = 1,
            int enabled = 1);
    const wchar_t* GetClassNameW() override;

protected:
    void DrawEditFrame(Canvas& canvas) override;
};

// The sign-in field: an icon in the 50 pixels at the left, a small label above the text and an
// underline, drawn in 0xFE898989.
class ORV_API CLogonEdit : public MRichEdit {
public:
    CLogonEdit(MObject* parent, unsigned id, CRect rect, const wchar_t* text = L"", int visible = 1,
               int enabled = 1);
    const wchar_t* GetClassNameW() override;
    void SetLabel(const wchar_t* label);
    int SetIconImage(const wchar_t* file, int frames);

protected:
    CRect EditTextRect() override;
    void DrawEditFrame(Canvas& canvas) override;

private:
    CString m_label;
    TextLayout m_labelLayout;
    const Bitmap* m_icon = nullptr;
    int m_iconFrames = 1;
};

}  // namespace Orv
