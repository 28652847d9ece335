#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orv/RecordList.h"
#include "ui/DeviceTabPage.h"
#include "ui/MacroRecorder.h"

namespace Orv {
class CRecordList;
class MacroList;
class MEdit;
}  // namespace Orv

namespace vantrel {

class MacroEventEditor;

// The macro page: the model's macros (shared by its profiles) with their play settings, and the events
// of the selected one, recorded from the window or inserted and edited by hand. Every change is stored at
// once and the worker then uploads the macros (events) or the button map (play settings, macros added
// or removed) to the mouse.
//
// Recording reads only the key and mouse messages of the program's own window and ends when the window
// loses the focus or is hidden, so nothing typed into another program is ever seen.
class MacroPage final : public DeviceTabPage {
public:
    static constexpr unsigned kBackground = 107;
    static constexpr unsigned kHeading = 108;
    static constexpr unsigned kListSection = 109;
    static constexpr unsigned kListHeading = 110;
    static constexpr unsigned kListBack = 111;
    static constexpr unsigned kMacros = 112;
    static constexpr unsigned kNew = 113;
    static constexpr unsigned kImport = 114;
    static constexpr unsigned kExport = 115;
    static constexpr unsigned kEventSection = 116;
    static constexpr unsigned kEventHeading = 117;
    static constexpr unsigned kEventBack = 118;
    static constexpr unsigned kColumnBand = 119;
    static constexpr unsigned kColumnType = 120;
    static constexpr unsigned kColumnEvent = 121;
    static constexpr unsigned kColumnOptions = 122;
    static constexpr unsigned kEvents = 123;
    static constexpr unsigned kInsert = 124;
    static constexpr unsigned kDelete = 125;
    static constexpr unsigned kDeleteAll = 126;
    static constexpr unsigned kSettingsSection = 127;
    static constexpr unsigned kRecord = 129;
    static constexpr unsigned kDelayHeading = 130;
    static constexpr unsigned kNoDelay = 131;
    static constexpr unsigned kRealDelay = 132;
    static constexpr unsigned kFixedDelay = 133;
    static constexpr unsigned kDelayFrame = 134;
    static constexpr unsigned kDelayEdit = 135;
    static constexpr unsigned kDelayUnit = 136;
    static constexpr unsigned kPlayHeading = 137;
    static constexpr unsigned kWhileHeld = 138;
    static constexpr unsigned kUntilPressed = 139;
    static constexpr unsigned kPlayCount = 140;
    static constexpr unsigned kUntilOther = 141;
    static constexpr unsigned kPlayTimes = 142;

    // The window messages the page's menus post: the macro menu, the insert menu, the event menu.
    static constexpr unsigned kMacroMenu = 1709;
    static constexpr unsigned kInsertMenu = 1710;
    static constexpr unsigned kEventMenu = 1711;

    explicit MacroPage(PageContext& context);
    ~MacroPage() override;

    void Build(Orv::MPanel& page) override;
    void Layout(Orv::CRect page) override;
    // Reads the macros again and opens the first (or the one shown before, when it is still there).
    void Load() override;
    void ApplyTexts() override;
    bool OnNotify(unsigned id, unsigned code, Orv::WParam wParam, Orv::LParam lParam) override;
    bool OnWindowMessage(Orv::MessageId msg, Orv::WParam wParam, Orv::LParam lParam) override;

    // The macro the editor shows, 0 when none.
    int SelectedMacro() const { return macroId_; }
    void SelectMacro(int macroId);
    bool IsRecording() const { return recorder_.Active(); }
    // What the import and export buttons start: the window's file choosers.
    void SetFileActions(std::function<void()> importFile,
                        std::function<void(int macroId, const std::wstring& name)> exportFile) {
        importFile_ = std::move(importFile);
        exportFile_ = std::move(exportFile);
    }
    // The page's clock for recorded delays (tests give their own), in milliseconds.
    void SetClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }

    // Edits the events of the selected macro as the buttons and menus do; each stores the list and has
    // the mouse take it. False when nothing changed.
    bool InsertEvent(unsigned menuItem);
    bool DeleteSelectedEvent();
    bool MoveEvent(unsigned menuItem);
    // The event rows as shown.
    std::vector<Orv::RecordItem> Events() const;

private:
    friend class MacroEventEditor;

    void LoadMacroList(int keep);
    void LoadMacroEditor(int macroId);
    void SaveMacroSettings();
    // Stores the list as the macro's events; false (and the list read back) when the store refused.
    bool SaveMacroEvents();
    void NewMacro();
    void DuplicateMacro();
    void DeleteMacro();
    void RenameMacro(int row);
    void MacrosChanged();
    // Room for one more macro; the box when not.
    bool MacroSlotFree();
    int EventLimit();

    void ToggleRecording();
    void StartRecording();
    // Ends a recording and stores what it took into the macro it started on.
    void StopRecording(bool full);
    void RecordInput(Orv::MessageId msg, Orv::WParam wParam, Orv::LParam lParam);
    void EnableForRecording(bool recording);

    void OpenInsertMenu();
    void OpenEventMenu();
    void OpenMacroMenu();
    void DelayModeChosen(unsigned id);
    void PlayModeChosen(unsigned id);
    void CheckDelayMode(int delayType);
    void CheckPlayMode(int playType);
    int DelayModeChecked() const;
    void ClampSettingsEdit(unsigned id, int high);
    void Upload(bool events, bool buttons);

    Orv::MPanel* page_ = nullptr;
    Orv::MacroList* macros_ = nullptr;
    Orv::CRecordList* events_ = nullptr;
    std::unique_ptr<MacroEventEditor> editor_;
    int macroId_ = 0;
    int nextStamp_ = 1;
    MacroRecorder recorder_;
    std::function<std::int64_t()> clock_;
    std::function<void()> importFile_;
    std::function<void(int, const std::wstring&)> exportFile_;
};

}  // namespace vantrel
