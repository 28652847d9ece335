// The lists' page of the gallery: combo boxes (skinned, built-in look, disabled, grouped with buttons),
// both list boxes with long and short contents, and the colour fields, on the program's own skins.
#include <memory>
#include <string>

#include "GalleryPage.h"
#include "orv/ColorCombo.h"
#include "orv/ListBox.h"
#include "orv/MButton.h"
#include "orv/MComboBox.h"
#include "orv/MText.h"

namespace OrvGallery {

using namespace Orv;

namespace {

// These text and caption colours are the same values GalleryPage uses.
constexpr Argb kText = 0xFFE8EAF0;
constexpr Argb kCaption = 0xFF8A90A0;

// What an end-to-end test opens and picks from.
constexpr unsigned kProfileCombo = 801;

// Builds three cards: combo boxes over colour fields on the left and the list boxes at full height
// on the right. Only the profile combo has a fixed id, so that a test can find it.
class GalleryLists : public GalleryPage {
public:
    using GalleryPage::GalleryPage;

    bool UsesProgramSkins() const override { return true; }

    void InitUI(CRect) override {
        Header(L"LIST GALLERY", L"Combo boxes, list boxes and colour fields, with keyboard and wheel");
        Combos(CRect(16, 68, 492, 404));
        Lists(CRect(508, 68, 984, 624));
        Colours(CRect(16, 416, 492, 624));
    }

    // The combo box, and where row k of its drop-down lies (below it): "row <id> <k> <x> <y>".
    void PrintClickables(std::FILE* out) override {
        // Nothing at all is printed when the combo is missing.
        MControl* combo = GetPaintManager().GetControl(kProfileCombo);
        if (!combo) return;
        const CRect r = combo->GetRect();
        std::fprintf(out, "clickable %u %d %d 0\n", kProfileCombo, r.left + r.Width() / 2,
                     r.top + r.Height() / 2);
        // Prints four rows. The centre of row k lies 8 pixels below the combo's bottom edge, plus
        // k whole rows and half a row. For example, row 2 is at bottom + 8 + 2.5 × kRowHeight.
        for (int k = 0; k < 4; ++k)
            std::fprintf(out, "row %u %d %d %d\n", kProfileCombo, k, r.left + r.Width() / 2,
                         r.bottom + 2 + 6 + k * MComboBox::kRowHeight + MComboBox::kRowHeight / 2);
        std::fflush(out);
    }

private:
    // An id of 0 takes NextId. A null skin skips SetImage and leaves the combo's built-in look.
    // Every combo shares the same list background picture.
    MComboBox* Combo(CRect rect, const wchar_t* skin, unsigned id = 0) {
        auto* combo = Adopt(std::make_unique<MComboBox>(this, id ? id : NextId(), rect));
        if (skin) combo->SetImage(skin, 4);
        combo->SetFont(L"Open Sans", 13, 0);
        combo->SetTextColor(kText);
        combo->SetBackImage(L"img_list_bkg.png");
        return combo;
    }

    void Combos(CRect card) {
        Card(card, L"COMBO BOXES", L"MComboBox  MComboBox2");
        const CRect in = Inner(card);
        // Card (16,68,492,404) gives Inner (30,110,478,390), so half is 216 and the columns start
        // at x 30 and 262.
        const int half = (in.Width() - 16) / 2;
        const int col[2] = {in.left, in.left + half + 16};

        Caption(CRect(col[0], in.top, col[0] + half, in.top + 18), L"Profile (skinned)");
        MComboBox* profile =
            Combo(CRect(col[0], in.top + 22, col[0] + half, in.top + 54), L"img_combobox.png", kProfileCombo);
        // Each profile's item data equals the number in its label, from 1 to 5.
        for (int i = 1; i <= 5; ++i) profile->AddItem((L"Profile " + std::to_wstring(i)).c_str(), i);
        profile->SetCurSel(0);

        Caption(CRect(col[1], in.top, in.right, in.top + 18), L"Device (skinned, 40 high)");
        MComboBox* device =
            Combo(CRect(col[1], in.top + 22, in.right, in.top + 62), L"img_combobox_device.png");
        device->AddItem(L"Vell M1 Pro \u00B7 2.4 GHz", 1);
        device->AddItem(L"Vell M1 Pro \u00B7 USB", 2);
        device->SetCurSel(0);

        Caption(CRect(col[0], in.top + 76, col[0] + half, in.top + 94), L"Built-in look, 12 entries");
        // A null skin is what gives this combo the built-in look its caption names.
        MComboBox* rate = Combo(CRect(col[0], in.top + 98, col[0] + half, in.top + 130), nullptr);
        const int rates[] = {125, 250, 500, 1000, 2000, 4000, 8000};
        for (int r : rates) rate->AddItem((std::to_wstring(r) + L" Hz").c_str(), r);
        // The seven rates plus five custom entries make the 12 the caption names. The custom data
        // 10001 to 10005 differs from every rate, so SelectData(1000) matches only the "1000 Hz"
        // row.
        for (int i = 1; i <= 5; ++i) rate->AddItem((L"Custom " + std::to_wstring(i)).c_str(), 10000 + i);
        rate->SelectData(1000);

        Caption(CRect(col[1], in.top + 76, in.right, in.top + 94), L"Disabled");
        MComboBox* off = Combo(CRect(col[1], in.top + 98, in.right, in.top + 130), L"img_combobox.png");
        off->AddItem(L"Lift-off 2 mm", 2);
        off->SetCurSel(0);
        off->SetEnabled(0);

        Caption(CRect(col[0], in.top + 152, in.right, in.top + 170),
                L"Button function: one group of buttons and a combo box");
        const wchar_t* functions[] = {L"Left click", L"DPI cycle"};
        // The buttons are 120 wide and placed 128 apart, so the macro combo starts at in.left +
        // 256, just after the second button's slot.
        for (int i = 0; i < 2; ++i) {
            const int x = in.left + i * 128;
            auto* button = Adopt(
                std::make_unique<MButton2>(this, NextId(), CRect(x, in.top + 176, x + 120, in.top + 208)));
            button->SetImage(L"img_button2.png", 4);
            button->SetControlTitle(functions[i]);
            button->SetFont(L"Open Sans", 13, 0);
            button->SetTextColor(kText);
            // Only the first button is checked, which shows the group's selected function.
            if (i == 0) button->SetControlCheck(1);
        }
        auto* macro = Adopt(std::make_unique<MComboBox2>(
            this, NextId(), CRect(in.left + 256, in.top + 176, in.right, in.top + 208)));
        macro->SetFont(L"Open Sans", 13, 0);
        macro->SetTextColor(kText);
        for (int i = 1; i <= 3; ++i) macro->AddItem((L"Macro " + std::to_wstring(i)).c_str(), i);
        // Index 1 is the second of the three macros.
        macro->SetCurSel(1);

        Label(CRect(in.left, in.top + 224, in.right, in.top + 280),
              L"Arrows change the selection; Space, Enter or Alt+Down open the list; Esc closes it.", 11, 0,
              kCaption, DT_LEFT | DT_WORDBREAK);
    }

    void Lists(CRect card) {
        Card(card, L"LIST BOXES", L"MListBox  DListBox");
        const CRect in = Inner(card);
        Caption(CRect(in.left, in.top, in.right, in.top + 18),
                L"40 macros: wheel, bar or arrow keys scroll them");
        // Adds 40 rows to a box 240 pixels high, so the list needs scrolling, as its caption says.
        auto* macros = Adopt(
            std::make_unique<MListBox>(this, NextId(), CRect(in.left, in.top + 22, in.right, in.top + 262)));
        macros->SetFont(L"Open Sans", 13, 0);
        for (int i = 1; i <= 40; ++i)
            macros->AddString((L"Macro " + std::to_wstring(i) + L": burst fire").c_str(), long(i), -1);
        macros->SetCurSel(2);
        Caption(CRect(in.left, in.top + 280, in.right, in.top + 298), L"Centred rows");
        auto* devices = Adopt(
            std::make_unique<DListBox>(this, NextId(), CRect(in.left, in.top + 302, in.right, in.top + 488)));
        devices->SetFont(L"Open Sans", 13, 0);
        devices->SetTextColor(kText);
        // The rows carry only text, with no data value, unlike the macro list.
        for (const wchar_t* name : {L"Profile 1", L"Profile 2", L"Profile 3", L"Profile 4", L"Profile 5"})
            devices->AddString(name, -1);
        devices->SetCurSel(1);
    }

    void Colours(CRect card) {
        Card(card, L"COLOUR FIELDS", L"CColorCombo");
        const CRect in = Inner(card);
        const Argb colours[] = {0xFFFF3D5A, 0xFF2EC4B6, 0xFFFFB400, 0xFF5A6CFF};
        // The four fields are 84 wide and placed 100 apart. At Inner's left edge of 30 they start
        // at x 30, 130, 230 and 330, and the fourth is the disabled one.
        for (int i = 0; i < 4; ++i) {
            const int x = in.left + i * 100;
            auto* field = Adopt(
                std::make_unique<CColorCombo>(this, NextId(), CRect(x, in.top + 22, x + 84, in.top + 54)));
            field->SetAreaColor(colours[i]);
            if (i == 3) field->SetEnabled(0);
        }
        // The caption is made after the fields but placed above them: it sits at in.top, and the
        // fields start at +22.
        Caption(CRect(in.left, in.top, in.right, in.top + 18),
                L"Press and release notify; the last one is disabled");
    }
};

}  // namespace

// Registers the page at static initialisation under "lists".
GALLERY_PAGE("lists", GalleryLists);

}  // namespace OrvGallery
