// The access and data-source settings of a meta-query as the governor and
// the query give them (read when a meta-query is built) and as they go
// back into the query (written when it is written back).
//
// The access page's options stand for these run options of the query:
//   0 the SQL option (incremental retrieval)      governor entry 17
//   1 the data-source switch                      entry 19 (with the
//     data-source mode, entry 15)
//   2 limiting the rows retrieved (with the limit) entries 21 and 5
//   3 the governor override                       entry 20
//   4 the query's access word (locked on)
//   5 the completion switch                       entry 18
//   6 outer joins (list queries)                  entry 2
//   7 limiting large texts (with the limit)       entries 22 and 11
// and the row value is the number of sample rows (entry 16).
#pragma once

#include "wintypes.h"

class AccessSettings;
class AtQuery;
class DataSourceSettings;
class GovernorSetting;
class QueryFilterSet;
struct GovernorContext;

// The user may not change the setting.
BOOL IsGovernorEntryImposed(const GovernorSetting& setting);
// The select-distinct option as the filter page shows it: its value,
// whether the user may change it and whether its limit is 1.
// The value of the data-source kind setting; 0 when it has none.
int ReadDataSourceKind(const GovernorContext& context);
void ReadDistinctOption(QueryFilterSet& filters, const GovernorContext& context);

void ReadAccessSettings(AccessSettings& settings, const GovernorContext& context, AtQuery& query);
void ReadDataSourceSettings(DataSourceSettings& settings, const GovernorContext& context, const AtQuery& query);

// The data-source choice is the query's processing word: kind 0 is 1,
// kind 1 is 2, kind 2 is 0xFFFF (no restriction).
void WriteDataSourceChoice(const DataSourceSettings& settings, AtQuery& query);

// The data-source mode (read from the data-source kind: 0 for kinds 0 and
// 3, 1 for kind 1, 2 for kind 1 with a remote snapshot, 3 for kinds 2 and
// 4) goes back as the query's requested data-source kind, option 1 as its
// data-source switch.
// bListQuery: options 6 and 7 and the large-text limit belong to list
// queries only.
void WriteAccessSettings(const AccessSettings& settings, AtQuery& query, BOOL bListQuery);
