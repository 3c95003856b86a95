// Names of temporary local data files: the lower-case hexadecimal of a
// number followed by the text IDS_SNAPSHOT_TEMP_SUFFIX, in the temporary
// folder. The number starts at the millisecond clock, or one past the last
// number used when that is not below the clock, and moves on while a file
// of that name exists; so two names made in the same millisecond differ.
// The name is claimed by creating the empty file exclusively, so that two
// processes sharing the temporary folder never get the same name; the file
// belongs to the caller, who writes it or deletes it.
#pragma once

#include "CString.h"

CString MakeSnapshotTempName();
