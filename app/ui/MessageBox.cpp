/*
 * Shows a modal box drawn with the Orv library: a caption, multi-line text, and either an OK
 * button or Yes and No buttons. ShowModal first creates the box centred on its owner, then InitUI
 * lays out the areas inside the known client rectangle. A click on the first button ends the box
 * through DoOK and one on the second through DoCancel. Esc posts a close, so the box ends with
 * result 0. ShowMessageBox returns whatever ShowModal gives, or 0 when the window cannot be made.
 */
#include "ui/MessageBox.h"

#include <utility>

#include "orv/MButton.h"
#include "orv/MText.h"
#include "orv/Manager.h"
#include "orv/Messages.h"
#include "orv/Notify.h"
#include "orv/Render.h"
#include "shell/LangText.h"
#include "ui/CentredRect.h"

namespace vantrel {

namespace {

// Area ids; OnMessage matches clicks against the two button ids.
constexpr unsigned kCaptionId = 31;
constexpr unsigned kTextId = 32;
constexpr unsigned kFirstButtonId = 33;
constexpr unsigned kSecondButtonId = 34;
// Indices into the language text table read by GetLangText.
constexpr int kOkText = 25;
constexpr int kYesText = 28;
constexpr int kNoText = 29;
constexpr int kFontWidth = 16;
constexpr Orv::Argb kWhite = 0xFFFFFFFF;
constexpr Orv::ColorRef kFill = Orv::ColorRefFromArgb(0xFF1E1F24);

// Returns null when the created area is not an MText, so the caller skips the multi-line setting
// too.
Orv::MText* AddText(Orv::MDialog& box, unsigned id, Orv::CRect rect, const Orv::CString& text) {
    auto* label = dynamic_cast<Orv::MText*>(box.CreateArea(L"MText", id, rect, text.c_str(), 1, 1));
    if (!label) return nullptr;
    label->SetFontWidth(kFontWidth);
    label->SetAlignment(Orv::DT_CENTER, Orv::DT_VCENTER);
    label->SetTextColor(kWhite);
    return label;
}

void AddButton(Orv::MDialog& box, unsigned id, Orv::CRect rect, int textId) {
    const Orv::CString text = GetLangText(textId);
    auto* button = dynamic_cast<Orv::MButton*>(box.CreateControl(L"MButton", id, rect, text.c_str(), 1, 1));
    // A control that is not an MButton is left unstyled.
    if (!button) return;
    button->SetFontWidth(kFontWidth);
    button->SetImage(L"img_button.png", 4);
    button->SetTextColor(kWhite);
}

}  // namespace

CUIMessageBox::CUIMessageBox(Orv::CString text, Orv::CString caption, int type)
    : text_(std::move(text)), caption_(std::move(caption)), type_(type) {}

CUIMessageBox::~CUIMessageBox() = default;

Orv::LResult CUIMessageBox::OnWindowMessage(Orv::MessageId msg, Orv::WParam wParam, Orv::LParam lParam) {
    // Esc closes the box as the window manager's close does, with no answer (result 0), so that no caller
    // mistakes it for either button.
    if (msg == Orv::Msg::KeyDown && wParam == Orv::Vk::Escape) {
        PostMessageW(Orv::Msg::Close, 0, 0);
        return 0;
    }
    return MDialog::OnWindowMessage(msg, wParam, lParam);
}

int CUIMessageBox::OnInitDialog() {
    // The accent edge marks the box as the window that takes the input while its owner waits.
    GetPaintManager().SetBackColor(kFill, Orv::ColorRefFromArgb(Orv::Manager::GetSelectColor()));
    return MDialog::OnInitDialog();
}

// The caption takes the band from y 15 to 45 and the text runs from 50 to 50 above the bottom. The
// buttons share the row 50 to 20 above the bottom.
void CUIMessageBox::InitUI(Orv::CRect client) {
    SetLayeredWindow(1);
    const int c = client.right;
    const int d = client.bottom;
    AddText(*this, kCaptionId, Orv::CRect(20, 15, c - 20, 45), caption_);
    if (Orv::MText* message = AddText(*this, kTextId, Orv::CRect(20, 50, c - 20, d - 50), text_))
        message->EnableMultiLine(1);
    // Any other type adds no button, and only Esc or a window close ends the box.
    if (type_ == kOneButton) {
        AddButton(*this, kFirstButtonId, Orv::CRect(60, d - 50, c - 60, d - 20), kOkText);
    } else if (type_ == kTwoButtons) {
        // The two 100-wide buttons sit 20 either side of the middle. With left 0 and right 400, m
        // is 200, so Yes spans 80 to 180 and No spans 220 to 320.
        const int m = (c - client.left) / 2;
        AddButton(*this, kFirstButtonId, Orv::CRect(m - 120, d - 50, m - 20, d - 20), kYesText);
        AddButton(*this, kSecondButtonId, Orv::CRect(m + 20, d - 50, m + 120, d - 20), kNoText);
    }
}

Orv::LResult CUIMessageBox::OnMessage(unsigned id, unsigned code, Orv::WParam, Orv::LParam) {
    // Only clicks are handled; 0 reports the notification as not taken.
    if (code != Orv::NOTIFY_CLICK) return 0;
    if (id == kFirstButtonId) {
        DoOK();
        return 1;
    }
    if (id == kSecondButtonId) {
        DoCancel();
        return 1;
    }
    return 0;
}

int ShowMessageBox(Orv::WindowHandle owner, const wchar_t* text, const wchar_t* caption, int type) {
    // A null pointer becomes an empty string before the CString is built from it.
    CUIMessageBox box(text ? text : L"", caption ? caption : L"", type);
    const Orv::CRect rect = CentredOn(owner, Orv::CPoint(CUIMessageBox::kWidth, CUIMessageBox::kHeight));
    // 0x96000000: a visible, clipped popup with no frame of the desktop's; 128: no taskbar entry.
    if (box.Create(owner, L"MessageBox", 0x96000000, 128, rect).IsNull()) return 0;
    return int(box.ShowModal(Orv::ShowCommand::Show));
}

}  // namespace vantrel
