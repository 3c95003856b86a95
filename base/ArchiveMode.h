// The two values that tell every serializer why an object graph is being
// written or read: the archive mode and the metadata reference mode. Each
// thread has its own (a worker thread's archive work never changes what the
// user-interface thread's serializers see); a new thread starts in mode 0.
//
// Only mode 0 reaches a file. Every other mode is an archive that the same
// running program reads back (so raw pointers stored in it stay valid), and
// no build gate applies in it. Whoever changes a value saves the previous one
// and restores it when the archive work ends, also when an exception ends it:
// use the scope objects below rather than the setters.
//
#pragma once

#include "wintypes.h"

// The archive modes in use. What a serializer writes differently in a mode
// belongs to that serializer.
enum ZelArchiveMode : int {
    ZEL_ARCHIVE_FILE = 0,                // catalog and report files (the default)
    ZEL_ARCHIVE_UNDO = 1,                // whole-document undo snapshot
    ZEL_ARCHIVE_COPY_SHARED_REFS = 2,    // copy; references to shared objects kept as raw pointers
    ZEL_ARCHIVE_DEEP_COPY = 3,           // most in-process deep copies
    ZEL_ARCHIVE_CATALOG_VALUE_COPY = 4,  // copy of a catalog value; tree parent as raw pointer
    ZEL_ARCHIVE_QUERY_COPY = 5,          // one query copy
    ZEL_ARCHIVE_TRANSFER = 6,            // clipboard, drag and drop, OLE data
    ZEL_ARCHIVE_SQL_EXPR_COPY = 7,       // copies of SQL-side expression nodes
    ZEL_ARCHIVE_QUERY_CONVERSION = 8,    // converting a query into another query class
    ZEL_ARCHIVE_REPORT_OBJECT_COPY = 9,  // one report-object copy
    ZEL_ARCHIVE_PROMPT_COPY = 10,        // prompts and prompt tokens
    ZEL_ARCHIVE_XTAB_QUERY_COPY = 11,    // crosstab query copies
};

int GetArchiveMode();
void SetArchiveMode(int nMode);
// TRUE in modes 0 (file) and 1 (undo snapshot): the whole document is written.
BOOL IsDocumentArchiveMode();

// Set only for the duration of a copy; read by the metadata-node and
// catalog-column serializers (values 1 and 2). 0 by default.
int GetMetaRefMode();
void SetMetaRefMode(int nMode);

// Sets the archive mode for the lifetime of the scope and puts the previous
// value back when the scope ends, however it ends.
class ArchiveModeScope {
public:
    explicit ArchiveModeScope(int nMode) : m_nPrevious(GetArchiveMode()) { SetArchiveMode(nMode); }
    ~ArchiveModeScope() { SetArchiveMode(m_nPrevious); }
    ArchiveModeScope(const ArchiveModeScope&) = delete;
    ArchiveModeScope& operator=(const ArchiveModeScope&) = delete;
    int GetPrevious() const { return m_nPrevious; }

private:
    int m_nPrevious;
};

class MetaRefModeScope {
public:
    explicit MetaRefModeScope(int nMode) : m_nPrevious(GetMetaRefMode()) { SetMetaRefMode(nMode); }
    ~MetaRefModeScope() { SetMetaRefMode(m_nPrevious); }
    MetaRefModeScope(const MetaRefModeScope&) = delete;
    MetaRefModeScope& operator=(const MetaRefModeScope&) = delete;
    int GetPrevious() const { return m_nPrevious; }

private:
    int m_nPrevious;
};
