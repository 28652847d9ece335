// The edit controls' page of the gallery: every edit control in its states (normal, with its tip, being
// edited, disabled, masked), on the program's own skin images.
#include <memory>

#include "GalleryArt.h"
#include "GalleryPage.h"
#include "orv/MEdit.h"
#include "orv/MRichEdit.h"
#include "orv/MText.h"
#include "orv/Notify.h"
#include "orv/NumberEdit.h"
#include "orv/SpinButton.h"

namespace OrvGallery {

using namespace Orv;

namespace {

constexpr Argb kText = 0xFFE8EAF0;
constexpr Argb kCaption = 0xFF8A90A0;
constexpr const wchar_t* kFieldImage = L"img_edit.png";

// Identifiers an end-to-end test types into.
constexpr unsigned kNameEdit = 701;
constexpr unsigned kCountEdit = 702;

// Lays the page out once, in InitUI, as a header and four cards in a two-by-two grid, one helper
// per card. At run time it reports edit text on the events stream and the two test fields'
// centres. The only state it keeps is editing_.
class GalleryEdits : public GalleryPage {
public:
    using GalleryPage::GalleryPage;

    // Returning true makes the page use the program's skin images, which is where kFieldImage is
    // looked up.
    bool UsesProgramSkins() const override { return true; }

    // The cards sit at fixed coordinates, so the client rectangle passed in is not used.
    void InitUI(CRect) override {
        Header(L"EDIT GALLERY", L"Text, number, spin and rich edit fields, each in its states");
        TextFields(CRect(16, 68, 492, 330));
        NumberFields(CRect(508, 68, 984, 330));
        SpinFields(CRect(16, 342, 492, 624));
        RichFields(CRect(508, 342, 984, 624));
    }

    // Besides the notification, the text of an edit that changed or ended: "text <id> <UTF-8 text>".
    LResult OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) override {
        // The base prints the "notify" line first, so a listener always reads it before the
        // matching "text" line.
        GalleryPage::OnMessage(id, code, wParam, lParam);
        // Without an events stream nothing is printed. Only the change and end notifications go on
        // to report text.
        if (!Events() || (code != NOTIFY_EDIT_CHANGED && code != NOTIFY_EDIT_END)) return 0;
        CString text;
        // Both casts are tried on the same control. A control that is neither leaves text empty,
        // and the line is still printed with nothing after the id.
        if (auto* edit = dynamic_cast<MEdit*>(GetPaintManager().GetControl(id))) text = edit->GetEditText();
        if (auto* number = dynamic_cast<NumberEdit*>(GetPaintManager().GetControl(id)))
            text = number->GetEditText();
        // ToUtf8 turns the wide text into the UTF-8 bytes the stream carries.
        std::fprintf(Events(), "text %u %s\n", id, ToUtf8(text).c_str());
        std::fflush(Events());
        return 0;
    }

    // Prints the centre of each test field. For example, the name field at (262,268)-(478,302)
    // gives "clickable 701 370 285 0". A field that does not exist is skipped without a line.
    void PrintClickables(std::FILE* out) override {
        for (unsigned id : {kNameEdit, kCountEdit}) {
            MControl* c = GetPaintManager().GetControl(id);
            if (!c) continue;
            const CRect r = c->GetRect();
            std::fprintf(out, "clickable %u %d %d 0\n", id, r.left + r.Width() / 2, r.top + r.Height() / 2);
        }
        std::fflush(out);
    }

private:
    // Creates the field by class name through Make, so an id of 0 takes the page's next id.
    // Returns null when the made control is not an MEdit, and every caller must check for that.
    MEdit* Edit(CRect rect, const wchar_t* tip, const wchar_t* text, unsigned id = 0) {
        auto* edit = dynamic_cast<MEdit*>(Make(L"MEdit", rect, tip, id));
        if (!edit) return nullptr;
        edit->SetImage(kFieldImage, 4);
        edit->SetTextColor(kText);
        edit->SetEditText(text);
        return edit;
    }

    // Lays out six fields in two columns and three rows. For example, card (16,68,492,330) gives
    // Inner (30,110,478,316) and half = (448 - 16) / 2 = 216, so the columns start at x 30 and
    // 262.
    void TextFields(CRect card) {
        Card(card, L"TEXT FIELDS", L"MEdit");
        const CRect in = Inner(card);
        const int half = (in.Width() - 16) / 2;
        const int col[2] = {in.left, in.left + half + 16};
        struct Field {
            const wchar_t* caption;
            const wchar_t* tip;
            const wchar_t* text;
        };
        const Field fields[] = {
            {L"Normal", L"Profile name", L"Perfil a\u00E7\u00E3o 1"},
            {L"Empty: the tip is shown", L"Type a profile name", L""},
            {L"Editing: caret and selection", L"", L"Game mode: FPS"},
            {L"Disabled", L"", L"Read only"},
            {L"Password: U+25CF dots", L"", L"secret"},
            {L"Typed into by the end-to-end test", L"New name", L""},
        };
        // The count 6 is written out, so fields must hold exactly six rows. Row i goes to column i
        // % 2 and grid row i / 2, each grid row 68 high: the caption takes the top 18 pixels and
        // the field runs from +22 to +56.
        for (int i = 0; i < 6; ++i) {
            const int x = col[i % 2];
            const int y = in.top + (i / 2) * 68;
            Caption(CRect(x, y, x + half, y + 18), fields[i].caption);
            MEdit* edit = Edit(CRect(x, y + 22, x + half, y + 56), fields[i].tip, fields[i].text,
                               i == 5 ? kNameEdit : 0);
            if (!edit) continue;
            // The indices 2 to 5 match the table's rows, so reordering the table means changing
            // these tests as well.
            if (i == 3) edit->SetEnabled(0);
            if (i == 4) edit->SetPassWordMode(1);
            // The field is remembered here and put into its editing state after the loop, once
            // every field exists.
            if (i == 2) editing_ = edit;
        }
        // Shown editing, with a word selected, as after a double-click.
        if (editing_) {
            editing_->ShowEdit();
            // "Game mode: " is 11 characters long, so the range 11 to 14 covers "FPS", the last
            // word.
            editing_->SetSel(11, 14);
        }
    }

    // Builds two columns of three rows: NumberEdit on the left, 110 wide, and NumberEdit2 226
    // pixels to the right, 90 wide. These are built with their own constructors and handed to the
    // page through Adopt, not made by name.
    void NumberFields(CRect card) {
        Card(card, L"NUMBER FIELDS", L"NumberEdit  NumberEdit2");
        const CRect in = Inner(card);
        const wchar_t* captions[] = {L"Count (0-20)", L"Count at its maximum", L"Disabled"};
        const wchar_t* values[] = {L"7", L"20", L"3"};
        for (int i = 0; i < 3; ++i) {
            const int y = in.top + i * 68;
            Caption(CRect(in.left, y, in.left + 200, y + 18), captions[i]);
            // Only the first left-hand field gets the fixed kCountEdit id. Every other field takes
            // NextId.
            auto* field = Adopt(std::make_unique<NumberEdit>(this, i == 0 ? kCountEdit : NextId(),
                                                             CRect(in.left, y + 22, in.left + 110, y + 54)));
            field->SetImage(kFieldImage, 4);
            field->SetTextColor(kText);
            // The values are set as text. The captions describe the state each value shows, such
            // as 20 at the top of 0 to 20.
            field->SetEditText(values[i]);
            if (i == 2) field->SetEnabled(0);
        }
        // With this card Inner's left edge is 522, so the second column starts at x 748 and runs
        // to the card's inner right edge.
        const int x = in.left + 226;
        const wchar_t* captions2[] = {L"Stage (1-20)", L"At its minimum", L"Disabled"};
        const wchar_t* values2[] = {L"12", L"1", L"5"};
        for (int i = 0; i < 3; ++i) {
            const int y = in.top + i * 68;
            Caption(CRect(x, y, in.right, y + 18), captions2[i]);
            auto* field =
                Adopt(std::make_unique<NumberEdit2>(this, NextId(), CRect(x, y + 22, x + 90, y + 54)));
            field->SetImage(kFieldImage, 4);
            field->SetTextColor(kText);
            field->SetEditText(values2[i]);
            if (i == 2) field->SetEnabled(0);
        }
    }

    // Puts MSpinButton fields in the left column and CSpinButton fields in the right, each at +22
    // and +90 below the inner top. With this card half is 216, so the right column starts at x
    // 262.
    void SpinFields(CRect card) {
        Card(card, L"SPIN FIELDS", L"MSpinButton  CSpinButton");
        const CRect in = Inner(card);
        const int half = (in.Width() - 16) / 2;
        Caption(CRect(in.left, in.top, in.left + half, in.top + 18), L"Typed key by key (1-100)");
        if (auto* spin = dynamic_cast<MSpinButton*>(
                Make(L"MSpinButton", CRect(in.left, in.top + 22, in.left + 110, in.top + 54)))) {
            spin->SetImage(kFieldImage, 4);
            spin->SetTextColor(kText);
            spin->SetCurValue(42);
        }
        Caption(CRect(in.left, in.top + 68, in.left + half, in.top + 86), L"Disabled");
        if (auto* spin = dynamic_cast<MSpinButton*>(
                Make(L"MSpinButton", CRect(in.left, in.top + 90, in.left + 110, in.top + 122)))) {
            spin->SetImage(kFieldImage, 4);
            spin->SetTextColor(kText);
            spin->SetCurValue(7);
            spin->SetEnabled(0);
        }
        const int x = in.left + half + 16;
        Caption(CRect(x, in.top, in.right, in.top + 18), L"Typed and stepped (0-100)");
        if (auto* spin = dynamic_cast<CSpinButton*>(
                Make(L"CSpinButton", CRect(x, in.top + 22, x + 110, in.top + 54)))) {
            spin->SetImage(kFieldImage, 4);
            spin->SetTextColor(kText);
            spin->SetCurValue(64);
        }
        Caption(CRect(x, in.top + 68, in.right, in.top + 86), L"Range -10 to 10");
        if (auto* spin = dynamic_cast<CSpinButton*>(
                Make(L"CSpinButton", CRect(x, in.top + 90, x + 110, in.top + 122)))) {
            spin->SetImage(kFieldImage, 4);
            spin->SetTextColor(kText);
            // The range is set before the value, and -3 lies inside the -10 to 10 range the
            // caption names.
            spin->SetRange(10, -10);
            spin->SetCurValue(-3);
        }
        // This note runs under both columns, from +140 below the inner top.
        Label(CRect(in.left, in.top + 140, in.right, in.top + 200),
              L"Arrows and the pad's + and - step, wrapping at the ends", 11, 0, kCaption, DT_LEFT);
    }

    // The left column holds a 128-high MRichEdit whose two-line text arrives through Make. The
    // right column holds MEditEx and CLogonEdit, and neither gets kFieldImage.
    void RichFields(CRect card) {
        Card(card, L"RICH EDIT", L"MRichEdit  MEditEx  CLogonEdit");
        const CRect in = Inner(card);
        const int half = (in.Width() - 16) / 2;
        Caption(CRect(in.left, in.top, in.left + half, in.top + 18), L"Multi-line, word wrap");
        if (auto* rich = dynamic_cast<MRichEdit*>(
                Make(L"MRichEdit", CRect(in.left, in.top + 22, in.left + half, in.top + 150),
                     L"Macro notes:\nPress DPI+ twice, then hold the side button to record."))) {
            rich->SetImage(kFieldImage, 4);
            rich->SetTextColor(kText);
            // Word wrap and the 10/8-pixel padding let the long second line break inside the
            // field.
            rich->SetWordWrap(1);
            rich->SetTextPadding(CRect(10, 8, 10, 8));
        }
        const int x = in.left + half + 16;
        Caption(CRect(x, in.top, in.right, in.top + 18), L"Single line with its own frame");
        if (auto* ex =
                dynamic_cast<MEditEx*>(Make(L"MEditEx", CRect(x, in.top + 22, in.right, in.top + 54), L""))) {
            ex->SetTextColor(kText);
            ex->SetTipText(L"Search functions");
        }
        Caption(CRect(x, in.top + 68, in.right, in.top + 86), L"Sign-in field");
        if (auto* logon = dynamic_cast<CLogonEdit*>(
                Make(L"CLogonEdit", CRect(x, in.top + 90, in.right, in.top + 136), L"player@example.org"))) {
            logon->SetTextColor(kText);
            logon->SetLabel(L"E-mail");
        }
        Label(CRect(in.left, in.top + 160, in.right, in.top + 200),
              L"Rich text files are not supported: LoadRtf, SaveRtf and the streams report failure.", 11, 0,
              kCaption, DT_LEFT);
    }

    // Points at the third text field, which the page's controls own. It is set in TextFields and
    // used only there.
    MEdit* editing_ = nullptr;
};

}  // namespace

// Registers the page at static initialisation under "edits".
GALLERY_PAGE("edits", GalleryEdits);

}  // namespace OrvGallery
