// Dropped or pasted report objects bound to the queries of the report they
// come into. Objects read from the program's own format carry copies of the
// query columns they show; each reference is matched by the column's id,
// never by its name: a column the target query has takes the reference
// (the copy is dropped), one it lacks is appended to it. Objects that came
// with a query of their own keep their columns in that query.
//
// User-interface thread only.
#pragma once

#include "ClipboardData.h"
#include "wintypes.h"

#include "view/ClipboardCommands.h"

class AtRepFr;
class AtRepObj;

// Binds objects already read (ReadDroppedObjects) to the query of the
// target object (the report's query without one).
void RebindReadObjects(NewObjects& objects, AtRepFr& report, AtRepObj* pTarget);

// Whether binding the objects (RebindReadObjects with the same report and
// target) would change a query: a column copy that no column of the query
// matches by id would join it, or the report has no query yet. The query is
// only looked at, never made. A caller that keeps an undo step over the
// binding records it first when this answers true.
bool ReadObjectsWouldJoinQuery(const NewObjects& objects, AtRepFr& report, AtRepObj* pTarget);

// Frees objects read from the program's own format that were never placed,
// with the column copies they carry that no query took: until a placing
// binds them, nothing else owns those copies.
void DiscardReadObjects(NewObjects& objects);

// Whether objects read from the data in the format (0: any) came in the
// program's own format and carry column copies to bind before they go in.
bool DroppedObjectsNeedBinding(UINT nFormat, const ClipboardData& data);

// Reads the data (nFormat 0: any) into rObjects and binds what came in the
// program's own format. FALSE when nothing could be read; plain text and
// pictures need no binding.
BOOL RebindDroppedObjects(UINT nFormat, const ClipboardData& data, NewObjects& rObjects, AtRepFr& report,
                          AtRepObj* pTarget);
