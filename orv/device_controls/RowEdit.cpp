#include "device_controls/RowEdit.h"

#include <memory>

#include "orv/ControlHost.h"
#include "orv/MControlFont.h"
#include "orv/MEdit.h"

namespace Orv {

namespace {

constexpr Argb kFieldText = 0xFFFFFFFF;
// The longest name or key text a row takes; the store keeps names of this size.
constexpr int kFieldLimit = 64;

}  // namespace

MEdit* RowEdit::Field() const {
    return m_id ? dynamic_cast<MEdit*>(m_owner.GetControl(m_id)) : nullptr;
}

bool RowEdit::Show(int row, const CRect& box, const CString& text) {
    ControlHost* host = m_owner.GetManager();
    if (!host || row < 0) return false;
    MEdit* field = Field();
    if (!field) {
        m_id = 0xFFFF0000u | (m_owner.GetControlID() & 0xFFFFu);
        auto made = std::make_unique<MEdit>(&m_owner, m_id, box, L"", 0, 1);
        field = made.get();
        field->SetManager(host);
        field->InitControl(host);
        if (!m_owner.AddControl(MadeControl{std::move(made), field}, CONTROL_KIND_CONTROL)) return false;
        field->SetLimitText(kFieldLimit);
        field->SetTextColor(kFieldText);
    }
    field->SetFont(m_owner.GetFontName().c_str(), m_owner.GetFontWidth(), m_owner.GetFontStyle());
    m_row = row;
    field->SetRect(box);
    field->SetEditText(text.c_str());
    field->SetVisible(1);
    host->SetFocusControl(field);
    if (m_row < 0) return false;  // the focus change ended the edit at once
    field->ShowEdit();
    field->SetSel(long(text.size()), long(text.size()));
    return m_row >= 0;
}

int RowEdit::End() {
    const int row = m_row;
    m_row = -1;
    MEdit* field = Field();
    if (row < 0 || !field) return row;
    field->SetVisible(0);
    ControlHost* host = m_owner.GetManager();
    // The field's own end of editing notifies the list again; the row is already forgotten by then.
    if (host && host->GetFocusControl() == field) host->SetFocusControl(&m_owner);
    field->HideEdit();
    return row;
}

CString RowEdit::Text() const {
    MEdit* field = Field();
    return field ? field->GetEditText() : CString();
}

void RowEdit::SetText(const CString& text) {
    if (MEdit* field = Field()) {
        field->SetEditText(text.c_str());
        field->SetSel(long(text.size()), long(text.size()));
    }
}

void RowEdit::Move(const CRect& box) {
    MEdit* field = Field();
    if (!field || m_row < 0) return;
    if (box.IsRectEmpty()) {
        field->SetVisible(0);
        return;
    }
    field->SetRect(box);
    field->SetVisible(1);
}

}  // namespace Orv
