#include "ui/LightingPage.h"

#include "orv/MPanel.h"
#include "ui/PageContext.h"
#include "ui/PageControls.h"

namespace vantrel {

using namespace Orv;

void LightingPage::Build(MPanel& page) {
    page_ = &page;
}

void LightingPage::Layout(CRect) {}

void LightingPage::Load() {}

void LightingPage::ApplyTexts() {}

bool LightingPage::OnNotify(unsigned, unsigned, WParam, LParam) {
    return false;
}

}  // namespace vantrel
