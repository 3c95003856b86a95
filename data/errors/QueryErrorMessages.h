// Message numbers of the query execution errors (texts of the resource
// library, strings-queryerrors.txt).
#pragma once

#include "wintypes.h"

namespace QueryErrorMessage {
constexpr UINT ProcessingLevelRefused = 35080;
constexpr UINT LostCatalogColumn = 32974;      // %1 item path, %2 column address
constexpr UINT LostCatalogReference = 32975;   // %1 reference name
constexpr UINT DeniedCatalogColumn = 32976;    // %1 item name
constexpr UINT PermissionRefused104 = 33721;
constexpr UINT PermissionRefused105 = 33723;
constexpr UINT PermissionRefused106 = 65291;
constexpr UINT CircularReportReference = 65293;     // %1 chain of report names
constexpr UINT PickListSourcesUnsatisfied = 65292;  // %1 chain of report names
constexpr UINT TooManyTablesRefused = 62230;        // %1 tables, %2 limit
constexpr UINT InvalidExpression = 34687;           // %1 expression path
constexpr UINT UnusableReference = 32980;           // %1 expression path
constexpr UINT UndefinedFunction = 34688;           // %1 expression path, %2 function
constexpr UINT DistinctRefused = 36016;
constexpr UINT PickListDisplayColumnMissing = 65277;  // %1 column, %2 report file
constexpr UINT PickListUseColumnMissing = 65278;      // %1 column, %2 report file
constexpr UINT NoUniqueColumnNames = 36006;
constexpr UINT PickListSourceFailed = 36003;
constexpr UINT SqlOverflow = 35386;
constexpr UINT TooManyTablesWarning = 62229;   // %1 tables, %2 limit
constexpr UINT RowLimitReached = 35379;        // %1 and %2 the row limit
constexpr UINT EstimatedTimeExceeded = 35380;  // %1 estimated time, %2 limit
constexpr UINT DistinctWarning = 35395;
constexpr UINT PermissionWarning304 = 33720;
constexpr UINT PermissionWarning305 = 65290;
constexpr UINT PermissionWarning306 = 33722;
constexpr UINT Xtab307 = 65300;
constexpr UINT Xtab308 = 65297;
constexpr UINT Xtab309 = 65296;
constexpr UINT Xtab310 = 65298;
constexpr UINT Xtab311 = 65299;
constexpr UINT ExecutionFailed = 32873;        // %1 failure text
constexpr UINT RowsToRetrieveReached = 65287;  // %1 number of rows
constexpr UINT NestedReportNotOpened = 65301;  // %1 report file
constexpr UINT NestedReportItemMissing = 65285;  // %1 item, %2 report file
}  // namespace QueryErrorMessage
