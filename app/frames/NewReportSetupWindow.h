// The set-up of a new report in its window (app/NewReportSetup.h), run once
// after the window is first shown: the report wizard and the query dialog
// through the modal runner, File Close of an abandoned report posted to
// its window. A set-up that fails is told and not run again.
#pragma once

class ChildFrame;
class ReportWindows;

// Posts the set-up of the window's document when it is new; nothing when
// the window went meanwhile.
void PostNewReportSetup(ChildFrame& window, ReportWindows& windows);
