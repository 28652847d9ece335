#include "ui/PerformancePage.h"

#include "orv/MPanel.h"
#include "ui/PageContext.h"
#include "ui/PageControls.h"

namespace vantrel {

using namespace Orv;

void PerformancePage::Build(MPanel& page) {
    page_ = &page;
}

void PerformancePage::Layout(CRect) {}

void PerformancePage::Load() {}

void PerformancePage::ApplyTexts() {}

void PerformancePage::ShowDesktopPointer() {}

bool PerformancePage::OnNotify(unsigned, unsigned, WParam, LParam) {
    return false;
}

}  // namespace vantrel
