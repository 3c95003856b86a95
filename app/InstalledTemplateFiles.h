// Writes the report templates that come with the program (their folders
// and names in base/InstalledTemplates.h): for each paper a list and a
// crosstab, each a title frame in the page header (the frame the report
// wizard gives the report's title) and a list across the body as the data
// frame, the crosstab's on a landscape page and named so that the wizard
// starts on a crosstab. The build writes them beside the program
// (zeltemplates), and `make install` installs them with it.
#pragma once

#include <string>

// Writes the sets below folder (the program's "templates" folder); FALSE
// with the reason when a file could not be written.
bool WriteInstalledTemplates(const std::string& folder, std::string& why);
