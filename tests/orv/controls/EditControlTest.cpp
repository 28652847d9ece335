// The edit controls in a real dialog, driven by the messages the platform delivers: typing, input-method
// compositions, the clipboard, number fields that clamp, spin fields and controls deleted by their own
// notification.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../../orv/controls/EditField.h"
#include "orv/Image.h"
#include "orv/MEdit.h"
#include "orv/Notify.h"
#include "orv/NumberEdit.h"
#include "orv/SpinButton.h"
#include "orv/TextEditor.h"
#include "orv/TextInput.h"
#include "orv/paint/PaintTestSupport.h"

namespace OrvPaintTest {
namespace {

using Codes = std::vector<unsigned>;

void Type(PaintDialog& dialog, const std::wstring& text) {
    for (wchar_t c : text) Key(dialog, Msg::Char, unsigned(c));
}

void Compose(PaintDialog& dialog, const std::wstring& text, int cursor) {
    Message m;
    m.window = dialog.GetSafeHwnd();
    m.id = Msg::ImeComposition;
    m.wParam = WParam(cursor);
    m.text = text;
    MessageLoop::Current().InjectInput(m);
    OrvTest::Drain();
}

void Chord(PaintDialog& dialog, unsigned modifier, unsigned vk) {
    Key(dialog, Msg::KeyDown, modifier);
    Key(dialog, Msg::KeyDown, vk);
    Key(dialog, Msg::KeyUp, vk);
    Key(dialog, Msg::KeyUp, modifier);
}

Codes CodesOf(const PaintDialog& dialog, unsigned id) {
    Codes codes;
    for (const auto& [from, code] : dialog.notified)
        if (from == id) codes.push_back(code);
    return codes;
}

template <class T>
T* Adopt(PaintDialog& dialog, std::unique_ptr<T> control) {
    T* raw = control.get();
    dialog.GetPaintManager().AddControl(MadeControl{std::move(control), raw}, CONTROL_KIND_CONTROL);
    return raw;
}

class EditControlTest : public PaintTest {};

TEST_F(EditControlTest, TypingComposingAndCopyingInAnEdit) {
    PaintDialog dialog;
    dialog.Make();
    auto* edit = dynamic_cast<MEdit*>(dialog.CreateControl(L"MEdit", 40, {10, 10, 210, 40}, L"Name", 1, 1));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetTipInfo(), L"Name");
    EXPECT_EQ(edit->GetLimitText(), 120);
    Click(dialog, {100, 25});
    EXPECT_EQ(CodesOf(dialog, 40), (Codes{NOTIFY_EDIT_BEGIN, NOTIFY_BUTTONDOWN, NOTIFY_CLICK}));

    dialog.notified.clear();
    Type(dialog, L"Perfil a\u00E7\u00E3o 2");
    EXPECT_EQ(edit->GetEditText(), L"Perfil a\u00E7\u00E3o 2");
    EXPECT_EQ(CodesOf(dialog, 40), Codes(13, NOTIFY_EDIT_CHANGED));

    // An input method shows its text in place until it commits; nothing is told before that.
    dialog.notified.clear();
    Compose(dialog, L"\u304B\u306A", 1);
    EXPECT_EQ(edit->GetEditText(), L"Perfil a\u00E7\u00E3o 2");
    EXPECT_EQ(edit->Field().Editor().DisplayText(), ToUtf8(L"Perfil a\u00E7\u00E3o 2\u304B\u306A"));
    Compose(dialog, L"", 0);
    Type(dialog, L"\u304B\u306A");
    EXPECT_EQ(edit->GetEditText(), L"Perfil a\u00E7\u00E3o 2\u304B\u306A");

    // Select the last word with Ctrl+Shift+Left, copy it, paste it twice at the end.
    Key(dialog, Msg::KeyDown, Vk::Shift);
    Chord(dialog, Vk::Control, Vk::Left);
    Key(dialog, Msg::KeyUp, Vk::Shift);
    Chord(dialog, Vk::Control, 'C');
    EXPECT_EQ(GetClipboardText(), ToUtf8(L"2\u304B\u306A"));
    Key(dialog, Msg::KeyDown, Vk::End);
    Chord(dialog, Vk::Control, 'V');
    EXPECT_EQ(edit->GetEditText(), L"Perfil a\u00E7\u00E3o 2\u304B\u306A2\u304B\u306A");
    Chord(dialog, Vk::Control, 'Z');
    EXPECT_EQ(edit->GetEditText(), L"Perfil a\u00E7\u00E3o 2\u304B\u306A");

    // Enter ends editing; the typed text is the title.
    dialog.notified.clear();
    Key(dialog, Msg::KeyDown, Vk::Return);
    EXPECT_EQ(CodesOf(dialog, 40), Codes{NOTIFY_EDIT_END});
    Type(dialog, L"x");
    EXPECT_EQ(edit->GetTitle(), L"Perfil a\u00E7\u00E3o 2\u304B\u306A");
}

TEST_F(EditControlTest, PasswordFieldShowsDotsAndKeepsTheClipboard) {
    PaintDialog dialog;
    dialog.Make();
    auto* edit = dynamic_cast<MEdit*>(dialog.CreateControl(L"MEdit", 41, {10, 10, 210, 40}, L"", 1, 1));
    ASSERT_NE(edit, nullptr);
    edit->SetPassWordMode(1);
    edit->SetPassWordChar(0xA1F1);
    EXPECT_EQ(edit->GetPassWordChar(), wchar_t(0x25CF));
    Click(dialog, {100, 25});
    Type(dialog, L"pw");
    EXPECT_EQ(edit->Field().Editor().DisplayText(), "\xE2\x97\x8F\xE2\x97\x8F");
    SetClipboardText("before");
    Chord(dialog, Vk::Control, 'A');
    Chord(dialog, Vk::Control, 'C');
    Chord(dialog, Vk::Control, 'X');
    EXPECT_EQ(GetClipboardText(), "before");
    EXPECT_EQ(edit->GetEditText(), L"pw");
}

// Pasted and typed text in the number fields: only digits, two of them, clamped into the range when
// pasted and when editing ends.
TEST_F(EditControlTest, NumberFieldsFilterAndClamp) {
    struct Case {
        bool second;  // NumberEdit2 (1..20) instead of NumberEdit (0..20)
        std::string pasted;
        const wchar_t* typed;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {false, "abc7x9", L"", L"20"},  // non-digits dropped, 79 clamped
        {false, "5", L"", L"5"},
        {true, "0", L"", L"1"},                          // below NumberEdit2's minimum
        {false, "", L"99", L"20"},                       // typed: clamped on commit
        {true, "", L"", L"1"},                           // emptied: the minimum
        {false, std::string(1 << 20, '9'), L"", L"20"},  // a megabyte paste
    };
    for (const Case& c : cases) {
        PaintDialog dialog;
        dialog.Make();
        NumberEdit* field =
            c.second ? Adopt(dialog, std::make_unique<NumberEdit2>(&dialog, 50, CRect(10, 10, 110, 40)))
                     : Adopt(dialog, std::make_unique<NumberEdit>(&dialog, 50, CRect(10, 10, 110, 40)));
        field->SetEditText(L"");
        Click(dialog, {60, 25});
        SetClipboardText(c.pasted);
        if (!c.pasted.empty()) Chord(dialog, Vk::Control, 'V');
        Type(dialog, c.typed);
        Key(dialog, Msg::KeyDown, Vk::Return);
        EXPECT_EQ(field->GetEditText(), c.shown) << c.pasted.substr(0, 8) << " " << ToUtf8(c.typed);
        EXPECT_EQ(CodesOf(dialog, 50).back(), NOTIFY_EDIT_END);
    }
}

TEST_F(EditControlTest, NumberStepButtonsStopAtTheEnds) {
    PaintDialog dialog;
    dialog.Make();
    auto* field = Adopt(dialog, std::make_unique<NumberEdit>(&dialog, 51, CRect(10, 10, 110, 40)));
    field->SetEditText(L"20");
    Click(dialog, {12, 25});  // the add button at the left
    EXPECT_EQ(field->GetEditText(), L"20");
    EXPECT_TRUE(CodesOf(dialog, 51).empty() || CodesOf(dialog, 51) == Codes{NOTIFY_EDIT_BEGIN});
    field->SetEditText(L"7");
    dialog.notified.clear();
    Click(dialog, {12, 25});
    EXPECT_EQ(field->GetEditText(), L"8");
    EXPECT_EQ(CodesOf(dialog, 51), Codes{NOTIFY_CLICK});
}

TEST_F(EditControlTest, SpinFieldKeys) {
    struct Case {
        int value;
        unsigned key;
        int expected;
        bool told;
    };
    const Case cases[] = {
        {99, '5', 1, true},                                    // 995 passes the maximum: wraps to the minimum
        {100, '5', 5, true},                                   // a fourth digit: the digit alone
        {12, Vk::Back, 1, true},      {7, Vk::Back, 1, true},  // 0 is below the minimum: the minimum
        {1, Vk::Back, 1, false},      {100, Vk::Up, 1, true},  // wraps
        {1, Vk::Subtract, 100, true}, {50, Vk::Left, 50, false},
    };
    for (const Case& c : cases) {
        PaintDialog dialog;
        dialog.Make();
        auto* spin =
            dynamic_cast<MSpinButton*>(dialog.CreateControl(L"MSpinButton", 60, {10, 10, 90, 40}, L"", 1, 1));
        ASSERT_NE(spin, nullptr);
        spin->SetCurValue(c.value);
        Click(dialog, {30, 25});
        dialog.notified.clear();
        Key(dialog, Msg::KeyDown, c.key);
        EXPECT_EQ(spin->GetCurValue(), c.expected) << c.value << " " << c.key;
        EXPECT_EQ(CodesOf(dialog, 60), c.told ? Codes{NOTIFY_SPIN} : Codes{}) << c.value << " " << c.key;
    }
    MSpinButton spin(nullptr, 1, {0, 0, 50, 20});
    spin.SetRange(50, 10);  // ends in the wrong order
    spin.SetCurValue(5);
    EXPECT_EQ(spin.GetCurValue(), 10);
    spin.SetCurValue(99);
    EXPECT_EQ(spin.GetCurValue(), 50);
}

// A handler that deletes the control that is notifying it: nothing touches the control afterwards
// (AddressSanitizer would see it).
TEST_F(EditControlTest, ControlDeletedByItsOwnNotification) {
    for (unsigned code : {NOTIFY_EDIT_BEGIN, NOTIFY_EDIT_CHANGED, NOTIFY_EDIT_END, NOTIFY_CLICK}) {
        PaintDialog dialog;
        dialog.Make();
        auto* edit = dialog.CreateControl(L"MEdit", 70, {10, 10, 210, 40}, L"", 1, 1);
        auto* number = Adopt(dialog, std::make_unique<NumberEdit>(&dialog, 71, CRect(10, 50, 110, 80)));
        dialog.onNotify = [&](unsigned id, unsigned got, WParam) {
            if (got != code) return;
            if (id == 70 && edit) dialog.GetPaintManager().RemoveControl(std::exchange(edit, nullptr));
            if (id == 71 && number) dialog.GetPaintManager().RemoveControl(std::exchange(number, nullptr));
        };
        Click(dialog, {100, 25});
        Type(dialog, L"ab");
        Key(dialog, Msg::KeyDown, Vk::Return);
        Click(dialog, {60, 65});
        Type(dialog, L"3");
        Click(dialog, {12, 65});
        Key(dialog, Msg::KeyDown, Vk::Return);
        EXPECT_EQ(edit, nullptr) << code;
    }
}

// Tab shows the same focus ring on an edit field as on a button; a press on the field hides it while the
// field keeps the focus and goes on editing.
TEST_F(EditControlTest, TabShowsTheFocusRingAndAPressHidesIt) {
    enum Kind { Edit, Number, Spin };
    for (const Kind kind : {Edit, Number, Spin}) {
        SCOPED_TRACE(kind);
        PaintDialog dialog;
        dialog.Make();
        const CRect rect(20, 20, 140, 52);
        MControl* field = nullptr;
        if (kind == Edit) field = Adopt(dialog, std::make_unique<MEdit>(&dialog, 60, rect, L""));
        if (kind == Number) field = Adopt(dialog, std::make_unique<NumberEdit>(&dialog, 60, rect));
        if (kind == Spin) field = dialog.CreateControl(L"MSpinButton", 60, rect, L"", 1, 1);
        ASSERT_NE(field, nullptr);
        // The ring's top edge runs along row top + 3, clear of the text and of the step buttons; the light
        // ring raises every channel there well above the dark field.
        const auto ringRow = [&] {
            Bitmap bitmap(200, 80);
            dialog.GetPaintManager().Render(bitmap, CRect(0, 0, 200, 80));
            return bitmap.Pixel(80, rect.top + 3);
        };
        const auto lighter = [](Argb pixel, Argb than) {
            for (int shift = 0; shift < 24; shift += 8)
                if (int((pixel >> shift) & 0xFF) < int((than >> shift) & 0xFF) + 0x40) return false;
            return true;
        };
        const Argb field0 = ringRow();
        Key(dialog, Msg::KeyDown, Vk::Tab);
        ASSERT_EQ(dialog.GetPaintManager().GetFocusControl(), field);
        EXPECT_TRUE(lighter(ringRow(), field0));
        Click(dialog, {80, 36});
        EXPECT_EQ(dialog.GetPaintManager().GetFocusControl(), field);
        EXPECT_FALSE(lighter(ringRow(), field0));
    }
}

// Every skin image the edit controls name is in the program folder, as a strip of whole frames.
TEST(EditSkinTest, ImagesExistWithWholeFrames) {
    const char* folder = std::getenv("VANTREL_PROGRAM_DIR");
    if (!folder || !*folder) GTEST_SKIP() << "VANTREL_PROGRAM_DIR is not set";
    const std::pair<const char*, int> images[] = {
        {"img_edit.png", 4},         {"img_spin_up.png", 4},        {"img_spin_down.png", 4},
        {"img_btn_value_up.png", 4}, {"img_btn_value_down.png", 4}, {"img_btn_addvalue.png", 4},
        {"img_btn_subtract.png", 4},
    };
    for (const auto& [name, frames] : images) {
        const Image image = Image::FromFile(std::string(folder) + "/skins/theme1/" + name);
        ASSERT_FALSE(image.IsEmpty()) << name;
        EXPECT_EQ(image.Width() % frames, 0) << name;
    }
}

}  // namespace
}  // namespace OrvPaintTest
