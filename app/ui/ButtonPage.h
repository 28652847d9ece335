#pragma once

#include <string>
#include <vector>

#include "store/StoreRecords.h"
#include "ui/DeviceTabPage.h"
#include "ui/KeyCapture.h"

namespace Orv {
class MComboBox;
class MEdit;
class MouseCtrl;
}  // namespace Orv

namespace vantrel {

struct ButtonLayout;

// The button page: the mouse picture with each button's function and the editors that change it. Every
// change is stored as the button's assignment row in the active profile first; the worker then sends the
// profile's whole button map (or, for the response time, the performance settings) from the store.
class ButtonPage final : public DeviceTabPage {
public:
    // Control identifiers (unique in the window).
    static constexpr unsigned kPicture = 64;
    static constexpr unsigned kBackground = 66;
    static constexpr unsigned kEditorSection = 67;
    static constexpr unsigned kResetButton = 68;
    static constexpr unsigned kHeading = 69;
    static constexpr unsigned kTypeSelector = 70;
    static constexpr unsigned kFunctionSelector = 71;
    static constexpr unsigned kKeyEdit = 72;
    static constexpr unsigned kCtrl = 73;
    static constexpr unsigned kWin = 74;
    static constexpr unsigned kAlt = 75;
    static constexpr unsigned kShift = 76;
    static constexpr unsigned kApplyKey = 77;
    static constexpr unsigned kFireSource = 78;
    static constexpr unsigned kFireSourceLabel = 79;
    static constexpr unsigned kFireButton = 80;
    static constexpr unsigned kFireKeyEdit = 81;
    static constexpr unsigned kCountLabel = 82;
    static constexpr unsigned kCountEdit = 83;
    static constexpr unsigned kIntervalLabel = 84;
    static constexpr unsigned kIntervalBox = 85;
    static constexpr unsigned kIntervalUnit = 86;
    static constexpr unsigned kIntervalEdit = 87;
    static constexpr unsigned kApplyFire = 88;
    static constexpr unsigned kButtons = 89;
    static constexpr unsigned kResetAll = 90;
    static constexpr unsigned kResponseArea = 211;
    static constexpr unsigned kResponseLabel = 212;
    static constexpr unsigned kResponseTime = 213;

    using DeviceTabPage::DeviceTabPage;

    void Build(Orv::MPanel& page) override;
    void Layout(Orv::CRect page) override;
    void Load() override;
    void ApplyTexts() override;
    bool OnNotify(unsigned id, unsigned code, Orv::WParam wParam, Orv::LParam lParam) override;
    bool OnWindowMessage(Orv::MessageId msg, Orv::WParam wParam, Orv::LParam lParam) override;

private:
    // What the page edits: the active profile's rows, the model's buttons.
    std::vector<KeyAssignmentRecord> Rows();
    const ButtonLayout* Buttons() const;
    const KeyAssignmentRecord* FactoryRow(int keyCode) const;

    void LoadPicture();
    void LoadLabels();
    void SelectButton(int keyCode);
    void ShowKeyAssignment();
    // Fills the function selector for the chosen type; `chosen` says the user chose the type just now.
    void RefreshSubFunctions(bool chosen);
    void FillFunctions(int type);
    void ShowKeyboardSection(bool show);
    void ShowFireKeySection(bool show);
    void ShowFireSource(int source);

    // Stores the selected button's new function and has the mouse take it; refused (with the box) when it
    // would leave no button that clicks left. False when nothing was stored.
    bool Assign(KeyAssignmentRecord row, bool waited = false);
    void ApplyFunction();
    void ApplyKeyboardKey();
    void ApplyFireKey();
    void ApplyDisabled();
    void RestoreButton();
    void RestoreAll();
    void ResponseTimeEdited(bool stepped);
    void ClampEdit(unsigned id, int low, int high);
    int EditNumber(unsigned id, int low, int high);

    void StartCapture(KeyCapture::Target target);
    void StopCapture(KeyCapture::Target target);
    // Ends the capture and the edit it fills.
    void EndCapture();
    void Captured(int virtualKey);

    void SetLabel(int keyCode, const std::wstring& text);
    void TranslateItems();

    Orv::MPanel* page_ = nullptr;
    Orv::MouseCtrl* buttons_ = nullptr;
    Orv::MComboBox* types_ = nullptr;
    Orv::MComboBox* functions_ = nullptr;
    Orv::MComboBox* fireSource_ = nullptr;
    Orv::MComboBox* fireButton_ = nullptr;
    Orv::MEdit* keyEdit_ = nullptr;
    Orv::MEdit* fireKeyEdit_ = nullptr;

    // The assignment key: the button whose function the editor shows.
    int selected_ = 1;
    // The virtual-key codes the two key edits hold.
    int keyboardKey_ = 0;
    int fireKey_ = 0;
    // Once a macro is on a button, later function changes wait for the mouse with the wait dialog.
    bool macroAssigned_ = false;
    KeyCapture capture_;
    std::wstring picture_;
};

}  // namespace vantrel
