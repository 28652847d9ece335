// The DPI stage cards in a real dialog, driven by the messages the platform delivers: selecting a card,
// typing over its value and ending the edit by Enter, Escape, a click on another card or the program, and
// indexes outside the list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orv/DPIControl.h"
#include "orv/MPanel.h"
#include "orv/Notify.h"
#include "orv/paint/PaintTestSupport.h"

namespace OrvPaintTest {
namespace {

using Codes = std::vector<unsigned>;

constexpr unsigned kId = 97;
constexpr CRect kRect(10, 10, 772, 102);
// The DPI page's six stages.
constexpr int kDpi[] = {800, 1600, 2400, 3200, 6400, 12800};
constexpr int kColour[] = {0xF1, 0xFF00, 0xFF0000, 0xFFFF, 0xFF00FF, 0x20FFFF};

Codes CodesOf(const PaintDialog& dialog) {
    Codes codes;
    for (const auto& [from, code] : dialog.notified)
        if (from == kId) codes.push_back(code);
    return codes;
}

void Type(PaintDialog& dialog, const std::wstring& text) {
    for (wchar_t c : text) Key(dialog, Msg::Char, unsigned(c));
}

// Points of card i, in window coordinates.
CPoint ColourBlock(const DPIControl& c, int i) {
    const CRect r = c.GetItemRect(i);
    return {r.left + 50, r.top + 20};
}
CPoint Value(const DPIControl& c, int i) {
    return c.GetEditRect(i).CenterPoint();
}
CPoint BelowColour(const DPIControl& c, int i) {
    const CRect r = c.GetItemRect(i);
    return {r.left + 5, r.top + DPIControl::kColorBlockHeight + 4};
}

// The stage cards as the DPI page holds them (inside a panel: the panel factory makes them), or as a
// top-level control of the window: the focus travels differently, the edit must end the same way.
DPIControl* MakeCards(PaintDialog& dialog, bool inPanel) {
    DPIControl* cards = nullptr;
    if (inPanel) {
        auto owned = std::make_unique<MPanel>(&dialog, 90, kRect);
        MPanel* panel = owned.get();
        dialog.GetPaintManager().AddControl(MadeControl{std::move(owned), panel}, CONTROL_KIND_CONTROL);
        cards = dynamic_cast<DPIControl*>(panel->CreateControl(L"DPIControl", kId, kRect, L"", 1, 1));
    } else {
        auto owned = std::make_unique<DPIControl>(&dialog, kId, kRect);
        cards = owned.get();
        dialog.GetPaintManager().AddControl(MadeControl{std::move(owned), cards}, CONTROL_KIND_CONTROL);
    }
    if (cards)
        for (int i = 0; i < 6; ++i) cards->AddItem(kDpi[i], kColour[i]);
    return cards;
}

class DPIControlTest : public PaintTest {};

TEST_F(DPIControlTest, AClickOnAnotherCardSavesTheTypedValueIntoTheEditedCardBeforeEditEnd) {
    for (const bool inPanel : {true, false}) {
        SCOPED_TRACE(inPanel ? "inside a panel" : "top level");
        PaintDialog dialog;
        dialog.Make({0, 0, 900, 200});
        DPIControl* cards = MakeCards(dialog, inPanel);
        ASSERT_NE(cards, nullptr);
        EXPECT_EQ(cards->GetSelectItem(), 0);

        // The colour block of card 3: selected and the colour card, code 9.
        Click(dialog, ColourBlock(*cards, 3));
        EXPECT_EQ(CodesOf(dialog), Codes{NOTIFY_SELECT});
        EXPECT_EQ(cards->GetSelectItem(), 3);
        EXPECT_EQ(cards->GetColorItem(), 3);

        // The value of card 1: selected and edited; the typed digits replace it, letters are refused.
        dialog.notified.clear();
        Click(dialog, Value(*cards, 1));
        EXPECT_EQ(CodesOf(dialog), (Codes{NOTIFY_EDIT_BEGIN, NOTIFY_CLICK}));
        EXPECT_EQ(cards->GetEditItem(), 1);
        EXPECT_EQ(cards->GetEditText(), L"1600");
        Key(dialog, Msg::KeyDown, Vk::End);
        for (int i = 0; i < 4; ++i) Key(dialog, Msg::KeyDown, Vk::Back);
        dialog.notified.clear();
        Type(dialog, L"31x50");
        EXPECT_EQ(cards->GetEditText(), L"3150");
        EXPECT_EQ(CodesOf(dialog), Codes(4, NOTIFY_EDIT_CHANGED));
        EXPECT_EQ(cards->GetDPIValue(1), 1600) << "nothing is saved while typing";

        // A click below card 4's colour block ends the edit: the value goes into card 1, then code 29 (its
        // handler already reads 3150), then card 4 is selected with code 2.
        std::vector<std::pair<unsigned, int>> seen;
        dialog.onNotify = [&](unsigned id, unsigned code, WParam) {
            if (id == kId) seen.push_back({code, cards->GetDPIValue(1)});
        };
        dialog.notified.clear();
        Click(dialog, BelowColour(*cards, 4));
        dialog.onNotify = nullptr;
        EXPECT_EQ(CodesOf(dialog), (Codes{NOTIFY_EDIT_END, NOTIFY_CLICK}));
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), std::make_pair(unsigned(NOTIFY_EDIT_END), 3150));
        EXPECT_EQ(cards->GetDPIValue(1), 3150);
        EXPECT_EQ(cards->GetDPIValue(4), 6400);
        EXPECT_EQ(cards->GetSelectItem(), 4);
        EXPECT_FALSE(cards->IsEditing());

        // Typing now reaches nothing.
        Type(dialog, L"9");
        EXPECT_EQ(cards->GetDPIValue(4), 6400);
    }
}

TEST_F(DPIControlTest, EveryWayOfEndingAnEditSavesOrCancelsAsItShould) {
    struct Case {
        const char* name;
        const wchar_t* typed;  // after clearing the value
        enum { Enter, Escape, SelectOther, Hide, Clear, Disable } end;
        int card1;  // card 1's value afterwards (-1: the list is empty)
        int selected;
    };
    const Case cases[] = {
        {"Enter saves", L"99999", Case::Enter, 99999, 1},
        {"the limit is five digits", L"1234567", Case::Enter, 12345, 1},
        {"Escape cancels", L"5000", Case::Escape, 1600, 1},
        {"an empty value keeps the card's", L"", Case::Enter, 1600, 1},
        {"the program selects another card", L"4000", Case::SelectOther, 4000, 5},
        {"HideEdit", L"4100", Case::Hide, 4100, 1},
        {"clearing the list drops the edit", L"4200", Case::Clear, -1, -1},
        {"disabling the control saves", L"4300", Case::Disable, 4300, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintDialog dialog;
        dialog.Make({0, 0, 900, 200});
        DPIControl* cards = MakeCards(dialog, true);
        ASSERT_NE(cards, nullptr);
        Click(dialog, Value(*cards, 1));
        ASSERT_EQ(cards->GetEditItem(), 1);
        Key(dialog, Msg::KeyDown, Vk::End);
        for (int i = 0; i < 5; ++i) Key(dialog, Msg::KeyDown, Vk::Back);
        Type(dialog, c.typed);
        int atEnd = -2;
        dialog.onNotify = [&](unsigned id, unsigned code, WParam) {
            if (id == kId && code == NOTIFY_EDIT_END)
                atEnd = cards->GetItemCount() ? cards->GetDPIValue(1) : -1;
        };
        dialog.notified.clear();
        switch (c.end) {
            case Case::Enter:
                Key(dialog, Msg::KeyDown, Vk::Return);
                break;
            case Case::Escape:
                Key(dialog, Msg::KeyDown, Vk::Escape);
                break;
            case Case::SelectOther:
                cards->SetSelectItem(5);
                break;
            case Case::Hide:
                cards->HideEdit();
                break;
            case Case::Clear:
                cards->ClearList();
                break;
            case Case::Disable:
                cards->SetEnabled(0);
                break;
        }
        dialog.onNotify = nullptr;
        EXPECT_EQ(CodesOf(dialog), Codes{NOTIFY_EDIT_END});
        EXPECT_EQ(atEnd, c.card1) << "code 29 comes after the value is saved";
        EXPECT_FALSE(cards->IsEditing());
        EXPECT_EQ(cards->GetItemCount() ? cards->GetDPIValue(1) : -1, c.card1);
        EXPECT_EQ(cards->GetSelectItem(), c.selected);
        // Nothing else changed.
        for (int i = 0; i < cards->GetItemCount(); ++i)
            if (i != 1) {
                EXPECT_EQ(cards->GetDPIValue(i), kDpi[i]) << i;
            }
    }
}

TEST_F(DPIControlTest, IndexesOutsideTheListAreIgnored) {
    PaintDialog dialog;
    dialog.Make({0, 0, 900, 200});
    DPIControl* cards = MakeCards(dialog, true);
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->GetDPIValue(-1), 50);
    EXPECT_EQ(cards->GetDPIValue(6), 26000);
    EXPECT_EQ(cards->GetDPIColorValue(6), 0);
    EXPECT_EQ(cards->GetDPIColorValue(-1), 0);
    EXPECT_EQ(cards->GetDPIColorValue(2), 0xFF0000);

    cards->SetSelectItem(3);
    for (int bad : {6, 7, -2, 1 << 30}) {
        cards->SetSelectItem(bad);
        EXPECT_EQ(cards->GetSelectItem(), 3) << bad;
        cards->SetDPIValue(bad, 1);
        cards->SetDPIColorValue(bad, 1);
    }
    for (int i = 0; i < 6; ++i) EXPECT_EQ(cards->GetDPIValue(i), kDpi[i]);
    cards->SetSelectItem(-1);
    EXPECT_EQ(cards->GetSelectItem(), -1);
    dialog.notified.clear();
    cards->ShowEdit();
    EXPECT_FALSE(cards->IsEditing()) << "no card is selected";
    EXPECT_TRUE(CodesOf(dialog).empty());

    cards->ClearList();
    EXPECT_EQ(cards->GetItemCount(), 0);
    EXPECT_EQ(cards->GetSelectItem(), -1);
    EXPECT_EQ(cards->GetColorItem(), -1);
    EXPECT_EQ(cards->GetHoverItem(), -1);
    EXPECT_EQ(cards->GetDPIValue(0), 26000);
    cards->SetSelectItem(0);
    EXPECT_EQ(cards->GetSelectItem(), -1);
    cards->ShowEdit();
    EXPECT_FALSE(cards->IsEditing());
    // Clicks on the empty control reach no card.
    Click(dialog, {100, 60});
    EXPECT_TRUE(CodesOf(dialog).empty());
    // The first card of an empty list is selected again, as at construction.
    EXPECT_EQ(cards->AddItem(400, 0xFF), 0);
    EXPECT_EQ(cards->GetSelectItem(), 0);
    dialog.GetPaintManager().Invalidate();
    OrvTest::Drain();
}

}  // namespace
}  // namespace OrvPaintTest
