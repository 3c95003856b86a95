// The one start-up call that installs every service the subsystems reach
// through their seams, in the product's configuration. The program
// (deliverables/ZelvorantEntries.cpp), the sample job, the benchmarks and
// the test programs that run the whole tree call it first thing, so that
// each of them runs what the product runs.
#pragma once

// Installs the resource library's texts as the loader behind
// CString::LoadString, then the catalog's, the query model's, the data
// layer's, the snapshot tables', the prompt layer's and the drill-through
// layer's services, the report objects' side of the application, then
// fills the built-in display formats and the month and weekday names that
// dates are shown with. Installing twice changes nothing.
void InstallProductServices();

// At the end of the process: ends the snapshot tables' and the data layer's
// services (the SQL environments are destroyed) and frees the built-in
// formats and the date names; releases the imaging binding.
void EndProductServices();
