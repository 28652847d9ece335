#include "ui/DpiPage.h"

#include "orv/MPanel.h"
#include "ui/PageContext.h"
#include "ui/PageControls.h"

namespace vantrel {

using namespace Orv;

void DpiPage::Build(MPanel& page) {
    page_ = &page;
}

void DpiPage::Layout(CRect) {}

void DpiPage::Load() {}

void DpiPage::ApplyTexts() {}

bool DpiPage::OnNotify(unsigned, unsigned, WParam, LParam) {
    return false;
}

}  // namespace vantrel
