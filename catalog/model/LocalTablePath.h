// Where a table name of a local-data database leads: the local data file of
// the database's folder that the name stands for. Names come from users and
// from automation clients, so a name never reaches a file of another folder.
#pragma once

#include "CString.h"

class AtTblParent;

// The file the name stands for in the folder: a full path as it is, any
// other name looked for in the folder (with the local-data extension when
// it has none). Empty when the folder is empty or the file would lie
// outside it ("../x", a path of another folder, a link out of it).
CString LocalTablePath(const CString& folder, const CString& table);

// The folder a local-data database reads its files from: a folder of local
// result files is named by its path; a local-data database has its
// definition's. Empty for any other level.
CString LocalDataFolderOf(const AtTblParent& level);
