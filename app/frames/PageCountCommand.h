// The count of a report window's pages as long work: the main window's
// status bar shows the activity state with its Cancel button and the page
// reached while the windows keep repainting; Cancel or Escape stops it.
#pragma once

#include <functional>

#include "wintypes.h"

class CDC;
class CZelDoc;

// The number of pages of the document's report, formatted from the first
// on the given context (already mapped; null: a 96-dpi screen context);
// 0 when cancelled.
WORD CountPagesWithStatus(CZelDoc& doc, CDC* pDC = nullptr);

// Called at each page reached, before the count asks whether to go on
// (null: none). Tests make one page long with it.
void SetPageCountStepHook(std::function<void()> hook);
