// The local data files (hotfiles) of a folder of the disk as folders of a
// catalog tree: one run-time folder per file, named by the file's full
// path, holding one column item (name and type code) per column the file
// describes. Queries read such a file as the table QSS."path".
#pragma once

#include "CString.h"
#include "catalog/metareader/MetaDataReader.h"
#include "wintypes.h"

class AtFolder;

// A file whose data stream a snapshot reader accepts.
BOOL IsHotFile(const CString& path);

// Appends a hot-file folder to the parent for every hotfile of the folder
// whose name ends in "." and the local-data extension, in the order of
// their names (sub-folders and other files are passed over; a folder that
// cannot be read adds nothing). Answers the number added.
int AddHotFileFolders(const CString& folderPath, AtFolder& parent);

// What the catalog's metadata reader asks of local data files (the tables
// dialog's folder source, local-data databases): a hotfile is a local
// table, its columns are the ones its data stream describes. Report files
// are not read at this layer: the application installs a form that also
// accepts a report of the open catalog carrying a local snapshot.
class HotFileLocalData : public IMetaLocalData {
public:
    BOOL IsLocalTableFile(const char* lpszPath) override;
    std::vector<Column> ReadLocalTableColumns(const char* lpszPath) override;
};
