// Where a report window first shows: a report never saved shows maximised
// when the preferences keep report windows maximised, else as the window
// system places it; a saved report shows at the rectangle its file keeps
// (the summary information's, else the header's), maximised as the
// preferences say (the report's own maximised state is not taken).
#pragma once

#include "Geometry.h"

class CZelDoc;

struct ChildFramePlacement {
    bool bMaximized = false;
    bool bHasRect = false;  // a normal rectangle to restore to
    RECT rect{0, 0, 0, 0};
};

ChildFramePlacement GetChildFramePlacement(CZelDoc& doc, bool bPreferMaximized);
