// What to do with a report file that already exists while reports are
// generated one after another: the answer of the name-conflict question and
// the decision for each path that it leads to.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <functional>

enum NameConflictAnswer {
    NAME_CONFLICT_OVERWRITE = 0,
    NAME_CONFLICT_OVERWRITE_ALL = 1,
    NAME_CONFLICT_SKIP = 2,
    NAME_CONFLICT_SKIP_ALL = 3,
    NAME_CONFLICT_NEW_NAME = 4,
    NAME_CONFLICT_NEW_NAME_ALL = 5,
    NAME_CONFLICT_CANCELLED = 6,
};

// The answer of the dialog's choice (0 overwrite, 1 skip, 2 new name) and
// its apply-to-all box.
int NameConflictResult(int nChoice, BOOL bApplyToAll);

// The decisions of one Generate Reports run. The question is asked for an
// existing file unless an earlier answer applied to every file.
class NameConflictRun {
public:
    // ask: shows the question for the existing path, answers a
    // NameConflictAnswer.
    explicit NameConflictRun(std::function<int(const CString& path)> ask) : m_ask(std::move(ask)) {}

    // TRUE when the report is to be saved, at rPath (a new name that no file
    // has yet when the answer says so); FALSE when it is skipped.
    BOOL Decide(CString& rPath);

private:
    std::function<int(const CString&)> m_ask;
    int m_nLast = NAME_CONFLICT_OVERWRITE;
};

// A path beside the given one that no file has yet: "name (2).ext", ...
CString MakeUniqueReportPath(const CString& path);
