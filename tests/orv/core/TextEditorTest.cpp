// The editing engine on its own: caret positions over multi-byte and combining text, selection, limits,
// undo, password display and input-method compositions.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "orv/TextEditor.h"

namespace Orv {
namespace {

using Move = TextEditor::Move;

// Every caret stop walking right, then left, over text mixing ASCII, two- and three-byte characters, a
// letter with a combining accent (one stop) and a pair of emoji joined into one.
TEST(TextEditorTest, CaretStopsOnlyBetweenWholeCharacters) {
    struct Case {
        std::string text;
        std::vector<int> stops;
    };
    const Case cases[] = {
        {"a\xC3\xA9"
         "e\xCC\x81"
         "\xE6\x97\xA5",
         {0, 1, 3, 6, 9}},
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD!", {0, 8, 9}},  // thumbs up with a skin tone: one cluster
        {"", {0}},
    };
    for (const Case& c : cases) {
        TextEditor e;
        e.SetText(c.text);
        e.MoveCaret(Move::TextStart, false);
        std::vector<int> right{e.Caret()};
        for (std::size_t i = 1; i < c.stops.size() + 2; ++i) {
            e.MoveCaret(Move::Right, false);
            if (e.Caret() != right.back()) right.push_back(e.Caret());
        }
        EXPECT_EQ(right, c.stops) << c.text;
        std::vector<int> left{e.Caret()};
        for (std::size_t i = 1; i < c.stops.size() + 2; ++i) {
            e.MoveCaret(Move::Left, false);
            if (e.Caret() != left.back()) left.push_back(e.Caret());
        }
        EXPECT_EQ(std::vector<int>(left.rbegin(), left.rend()), c.stops) << c.text;
        // A position inside a character snaps back to its start.
        if (c.stops.size() > 2) {
            e.MoveTo(c.stops[2] - 1, false);
            EXPECT_EQ(e.Caret(), c.stops[1]) << c.text;
        }
    }
}

TEST(TextEditorTest, WordsLinesAndSelection) {
    TextEditor e;
    e.SetText("Perfil a\xC3\xA7\xC3\xA3o 2");  // "Perfil ação 2"
    e.MoveCaret(Move::TextStart, false);
    e.MoveCaret(Move::WordRight, false);
    EXPECT_EQ(e.Caret(), 7);
    e.MoveCaret(Move::WordRight, true);
    EXPECT_EQ(e.SelectedText(), "a\xC3\xA7\xC3\xA3o ");
    e.MoveCaret(Move::WordLeft, false);
    EXPECT_EQ(e.Caret(), 7);
    e.SelectWordAt(9);
    EXPECT_EQ(e.SelectedText(), "a\xC3\xA7\xC3\xA3o");
    e.MoveCaret(Move::Right, false);  // collapses to the selection's end
    EXPECT_EQ(e.Caret(), 13);
    e.SelectAll();
    EXPECT_EQ(e.SelectedText(), e.Text());

    TextEditor m;
    m.SetMultiLine(true);
    m.SetText("one\ntwo");
    m.MoveTo(5, false);
    m.MoveCaret(Move::LineStart, false);
    EXPECT_EQ(m.Caret(), 4);
    m.MoveCaret(Move::LineEnd, true);
    EXPECT_EQ(m.SelectedText(), "two");
}

TEST(TextEditorTest, InsertKeepsLimitFilterAndLines) {
    struct Case {
        const char* name;
        int limit;
        bool multiLine;
        bool digitsOnly;
        std::string typed;
        std::string expected;
    };
    const Case cases[] = {
        {"cut to the limit", 5, false, false, "abcdefg", "abcde"},
        {"a cut never splits a letter from its accent", 2, false, false, "ae\xCC\x81", "a"},
        {"single line stops at the line break", 0, false, false, "one\r\ntwo", "one"},
        {"multi-line keeps breaks as newlines", 0, true, false, "one\r\ntwo", "one\ntwo"},
        {"digits only", 0, false, true, "4a2-b", "42"},
        {"control characters are dropped", 0, false, false, std::string("a\x01\tb"), "ab"},
        {"invalid bytes are repaired", 0, false, false, "a\xFF", "a\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        TextEditor e;
        e.SetLimit(c.limit);
        e.SetMultiLine(c.multiLine);
        if (c.digitsOnly) e.SetCharFilter([](char32_t ch) { return ch >= U'0' && ch <= U'9'; });
        e.Insert(c.typed);
        EXPECT_EQ(e.Text(), c.expected) << c.name;
        EXPECT_EQ(e.Caret(), int(c.expected.size())) << c.name;
    }
}

TEST(TextEditorTest, LimitOfZeroOrLessAndAMegabytePaste) {
    TextEditor e;
    for (int limit : {0, -5}) {
        e.SetLimit(limit);
        EXPECT_EQ(e.Limit(), TextEditor::kDefaultLimit);
    }
    const auto start = std::chrono::steady_clock::now();
    e.Insert(std::string(1 << 20, 'x'));
    EXPECT_EQ(e.Length(), TextEditor::kDefaultLimit);
    EXPECT_FALSE(e.Insert("y"));  // full: nothing fits, nothing changes
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(TextEditorTest, UndoTakesTypingAsOneStepAndRedoComesBack) {
    TextEditor e;
    for (const char* c : {"a", "b", "c"}) e.Insert(c);
    e.SelectAll();
    e.Insert("xyz");
    EXPECT_TRUE(e.Undo());
    EXPECT_EQ(e.Text(), "abc");
    EXPECT_TRUE(e.Undo());
    EXPECT_EQ(e.Text(), "");
    EXPECT_FALSE(e.CanUndo());
    EXPECT_TRUE(e.Redo());
    EXPECT_TRUE(e.Redo());
    EXPECT_EQ(e.Text(), "xyz");
    EXPECT_FALSE(e.CanRedo());
    e.Backspace(false);
    EXPECT_FALSE(e.CanRedo());  // a new edit ends the redo chain
    e.SetReadOnly(true);
    EXPECT_FALSE(e.Insert("q"));
    EXPECT_FALSE(e.Undo());
    EXPECT_EQ(e.Text(), "xy");
}

TEST(TextEditorTest, PasswordShowsDotsAndCopiesNothing) {
    TextEditor e;
    e.SetPassword(true);
    e.SetText("pe\xCC\x81");  // three code points, two characters on screen
    EXPECT_EQ(e.DisplayText(), "\xE2\x97\x8F\xE2\x97\x8F");
    EXPECT_EQ(e.ToDisplay(e.Caret()), 6);
    e.SelectAll();
    EXPECT_EQ(e.CopyText(), "");
}

TEST(TextEditorTest, CompositionIsShownAtTheCaretUntilCommitted) {
    TextEditor e;
    e.SetText("ab");
    e.MoveTo(1, false);
    e.SetComposition("\xE3\x81\x8B\xE3\x81\xAA", 3);  // "かな", cursor after the first
    EXPECT_EQ(e.DisplayText(),
              "a\xE3\x81\x8B\xE3\x81\xAA"
              "b");
    EXPECT_EQ(e.CompositionStart(), 1);
    EXPECT_EQ(e.CompositionEnd(), 7);
    EXPECT_EQ(e.DisplayCaret(), 4);
    EXPECT_EQ(e.ToDisplay(2), 8);
    EXPECT_EQ(e.Text(), "ab");  // not part of the text yet
    e.SetComposition("", 0);
    e.Insert("\xE3\x81\x8B\xE3\x81\xAA");
    EXPECT_EQ(e.Text(),
              "a\xE3\x81\x8B\xE3\x81\xAA"
              "b");
}

}  // namespace
}  // namespace Orv
