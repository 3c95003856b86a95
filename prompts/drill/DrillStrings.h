// The texts of the resource library that drill-through uses, by number.
#pragma once

#include "wintypes.h"

namespace DrillText {
constexpr UINT ConditionConnector = 33032;     // joins the items of the SQL-like filter form
constexpr UINT QueryDefinitionExtension = 33835;
constexpr UINT ReportExtension = 38011;
constexpr UINT AndConnector = 37651;           // display lines, level 0
constexpr UINT OrConnector = 37652;            // display lines, level 1
constexpr UINT NoFilterValues = 24650;         // the target cannot take the drilled values
constexpr UINT MenuShowFilter = 36013;
constexpr UINT MenuCustomize = 36014;
constexpr UINT MenuWebDrill = 36021;
constexpr UINT DrillServerKey = 37135;         // preference: drill-through server
constexpr UINT DrillPathKey = 37136;           // preference: drill-through path
constexpr UINT DrillSection = 37215;           // section of the two
}  // namespace DrillText
