// The temporary local data files of this process (the working copy of a
// query's results, the files of a crosstab's pivot) and who holds them.
//
// A table that reads such a file holds it; the in-memory copies of that
// table (copies of its query) share the hold, so the file goes when the last
// holder lets go, never while a copy still reads it. Only names made here
// are ever held: a file the user named (a hot file, an export) is never
// deleted through a hold.
#pragma once

#include "CString.h"

#include <memory>

class SnapshotTempFile {
public:
    explicit SnapshotTempFile(const CString& path);
    // Deletes the file.
    ~SnapshotTempFile();
    SnapshotTempFile(const SnapshotTempFile&) = delete;
    SnapshotTempFile& operator=(const SnapshotTempFile&) = delete;

    const CString& GetPath() const { return m_path; }

private:
    CString m_path;
};

using SnapshotTempFileHold = std::shared_ptr<SnapshotTempFile>;

// A new temporary name (MakeSnapshotTempName, claimed on the disk) and the
// first hold on it.
SnapshotTempFileHold ClaimSnapshotTempFile();
// Another hold on the temporary file at the path while one is held; null
// for any other path.
SnapshotTempFileHold ShareSnapshotTempFile(const CString& path);
