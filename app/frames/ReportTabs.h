// The report windows' tabs in the main frame: the toolkit lays its notebook
// of report windows out with a tab row even while none of its pages shows
// (a report window being opened, or hidden on its way out), and then draws
// that row's tabs and arrows at a negative size. The row shows only while a
// report window does. A tab added beside others is drawn only once the
// notebook has given it its place.
#pragma once

class wxWindow;

// Follows the pages of the frame's client notebook from now on; nothing
// when the client window is no notebook.
void KeepReportTabsToShownWindows(wxWindow& client);
