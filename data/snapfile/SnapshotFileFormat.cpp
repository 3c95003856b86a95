/*
 * Fetches stream names from string resources and totals row widths.
 */
#include "data/snapfile/SnapshotFileFormat.h"

#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <cstdint>

CString GetSnapshotHeaderStreamName() { return ZelGetString(IDS_SNAPSHOT_TABLE_STREAM); }
CString GetSnapshotDataStreamName() { return ZelGetString(IDS_LOCAL_TABLE_STREAM); }

DWORD ComputeSnapshotRowWidth(const SnapshotColumnList& columns) {
    // In 64 bits a total of 0x100000005 is caught, not wrapped to 5; an empty list also gives 0.
    std::uint64_t width = 0;
    for (const SnapshotColumnEntry& column : columns) width += column.GetCellBytes();
    return width <= 0xFFFFFFFFu ? static_cast<DWORD>(width) : 0;
}
