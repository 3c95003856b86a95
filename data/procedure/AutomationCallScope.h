// The bracket around an automation member: a member called while another
// one is still under way on the thread (the earlier one waits for the
// database and dispatches window messages meanwhile) is refused as busy,
// so that it cannot reach the SQL environment the earlier one is using.
#pragma once

class AutomationCallScope {
public:
    // Raises the busy automation error while a member is under way.
    AutomationCallScope();
    ~AutomationCallScope();
    AutomationCallScope(const AutomationCallScope&) = delete;
    AutomationCallScope& operator=(const AutomationCallScope&) = delete;

    // The same check without entering (a property that hands out a new
    // object).
    static void CheckNotBusy();
};
