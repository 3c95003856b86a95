#include "data/procedure/AutomationCallScope.h"

#include "ZelTextIds.h"
#include "catalog/logon/CatalogArgumentChecks.h"

namespace {

// Automation members under way on this thread: a member runs on the thread
// of its call.
thread_local int t_nCallsUnderWay = 0;

}  // namespace

AutomationCallScope::AutomationCallScope() {
    CheckNotBusy();
    ++t_nCallsUnderWay;
}

AutomationCallScope::~AutomationCallScope() { --t_nCallsUnderWay; }

void AutomationCallScope::CheckNotBusy() {
    if (t_nCallsUnderWay > 0) ThrowAutomationError(IDS_AUTOMATION_BUSY);
}
