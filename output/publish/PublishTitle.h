// The title a published document carries (the PDF's title, the HTML pages'
// <title>): the text of the report's title frame, the text frame the report
// wizard names "Title", else the first text frame of the page header that
// holds typed text. Values, prompts and system texts in the frame are left
// out: they change from run to run, a title does not.
#pragma once

#include "CString.h"

class AtRepFr;

// Empty when the report has no such frame; the caller then uses the
// document's own title.
CString ReportTitleFrameText(AtRepFr& report);
