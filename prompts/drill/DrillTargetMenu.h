// The drill-through target menu (the drop-down of the drill-through tool
// button) as a model: which items it has, in which order, with which
// commands, texts and states. The windowed program shows the items and
// sends the chosen command back to the report view.
#pragma once

#include "CString.h"
#include "CollLists.h"
#include "wintypes.h"

#include <vector>

namespace DrillCommand {
constexpr UINT FirstTarget = 40660;  // 40660 to 40670: the view's drill targets
constexpr int TargetItemLimit = 11;
constexpr UINT ShowFilter = 39978;   // show the drill filter of the report
constexpr UINT Customize = 39979;    // customise the drill-through targets
constexpr UINT WebDrill = 40683;     // drill through to the web
}  // namespace DrillCommand

struct DrillMenuItem {
    bool separator = false;
    UINT command = 0;
    CString text;
    bool enabled = true;
};

// What the menu asks of the report view and the application.
class IDrillMenuContext {
public:
    virtual ~IDrillMenuContext() = default;
    // The view's drill targets (paths).
    virtual const CStringList& GetDrillTargets() const = 0;
    // The active document's query (a crosstab's inner query) has a drill
    // filter with applied or dropped values.
    virtual BOOL HasDrillFilterToShow() const = 0;
    // Exactly one column of one row is selected, a drill path of the report
    // frame matches it, is listed among the view's targets and is a
    // query-definition target.
    virtual BOOL CanDrillToWeb() const = 0;
    // The application's drill option.
    virtual BOOL OffersCustomizing() const = 0;
};

// The items: the first 11 drill targets (command 40660 + index, text: the
// file name and extension of the path) and a separator when there are any;
// "show drill filter"; "drill through to the web"; and "customize" when the
// application offers it.
std::vector<DrillMenuItem> BuildDrillTargetMenu(const IDrillMenuContext& context);
