#pragma once

#include "orv/Geometry.h"
#include "orv/Messages.h"

namespace Orv {
class MPanel;
}  // namespace Orv

namespace vantrel {

class MacroPage;

// The macro page's editor of one event: the delay, the key, the mouse button or the pointer move of
// the event chosen in the event list. A change applies to every event with the chosen event's stamp (a
// press's down and up together), is clamped to what the mouse's macro slot holds and is stored at once.
//
// The key field takes the next key typed while it is being edited, from the window's own key messages.
class MacroEventEditor {
public:
    static constexpr unsigned kPanel = 128;
    static constexpr unsigned kKindLabel = 143;
    static constexpr unsigned kKind = 144;
    static constexpr unsigned kValue = 145;
    static constexpr unsigned kButton = 146;
    static constexpr unsigned kValueLabel = 147;
    static constexpr unsigned kMoveUp = 148;
    static constexpr unsigned kMoveDown = 149;
    static constexpr unsigned kXLabel = 150;
    static constexpr unsigned kLeft = 151;
    static constexpr unsigned kRight = 152;
    static constexpr unsigned kX = 153;
    static constexpr unsigned kYLabel = 154;
    static constexpr unsigned kUp = 155;
    static constexpr unsigned kDown = 156;
    static constexpr unsigned kY = 157;

    explicit MacroEventEditor(MacroPage& page) : page_(page) {}

    void Build(Orv::MPanel& panel);
    void Layout(Orv::CRect area);
    void ApplyTexts();
    // Opens the editor on the event list's row; wheel steps and rows that are not there close it.
    void Show(int row);
    void Hide();
    bool IsShown() const { return stamp_ != 0; }
    void SetEnabled(bool enabled);
    bool OnNotify(unsigned id, unsigned code, Orv::WParam wParam, Orv::LParam lParam);
    bool OnWindowMessage(Orv::MessageId msg, Orv::WParam wParam, Orv::LParam lParam);

private:
    void ShowOnly(std::initializer_list<unsigned> ids);
    // Every row of the stamp and `type` takes the value; then the list is stored.
    void Apply(int type, int value, bool pair);
    void ValueEdited();
    void MoveEdited();
    int EditNumber(unsigned id, int low, int high);
    // Where the hint shows while no event is open.
    Orv::CRect HintRect() const;

    MacroPage& page_;
    Orv::MPanel* panel_ = nullptr;
    Orv::CRect area_;
    Orv::CRect kindLabelRect_;
    int stamp_ = 0;
    int type_ = 0;
    bool capturing_ = false;
    int capturedKey_ = 0;
};

}  // namespace vantrel
