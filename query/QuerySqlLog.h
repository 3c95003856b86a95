// The transformation pipeline's trace into the SQL log that the SQL
// environment keeps (data/sql/SqlLog.h): the raw statements when the log
// writes statements, one line per controller that changed something when it
// writes transformations or statements.
#pragma once

#include "CTransformationMgr.h"

class QuerySqlTraceLog : public ISqlTraceLog {
public:
    BOOL IsRawSqlOn() override;
    BOOL IsTransformationTraceOn() override;
    void Write(const CString& text) override;
    // The log keeps its file itself.
    void Close() override {}
};
