#include "ui/ButtonPage.h"

#include "orv/MPanel.h"
#include "ui/PageContext.h"
#include "ui/PageControls.h"

namespace vantrel {

using namespace Orv;

void ButtonPage::Build(MPanel& page) {
    page_ = &page;
}

void ButtonPage::Layout(CRect) {}

void ButtonPage::Load() {}

void ButtonPage::ApplyTexts() {}

bool ButtonPage::OnNotify(unsigned, unsigned, WParam, LParam) {
    return false;
}

}  // namespace vantrel
