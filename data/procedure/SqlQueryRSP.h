// The statement of a stored-procedure call: it prepares the call text,
// binds the automation arguments of the call's parameter list to the
// statement's parameters, runs the call on the statement road of every
// other statement, and reads output parameters back: into the arguments
// passed by reference, and on request into new values.
//
// The call is prepared at every run, so that a run after the procedure
// object named another text never runs the old call, and no argument of an
// earlier run stays in a parameter's buffer. The request stays active after
// a run, so that the output values can be read until the next one.
#pragma once

#include "CString.h"
#include "OleVariant.h"
#include "ParamList.h"
#include "data/sql/SqlQuery.h"
#include "wintypes.h"

class SqlQueryRSP : public SqlQuery {
public:
    explicit SqlQueryRSP(const SqlEnvironmentHandle& environment);
    ~SqlQueryRSP() override;

    // Remembers whether the text could be prepared and answers TRUE, so that
    // SetSqlText reports nothing for this class: Run tells its caller.
    BOOL Prepare(const char* lpszText) override;

    // Prepares and runs the call with the list's parameters (CVarParam)
    // and copies the outputs into the arguments passed by reference. TRUE
    // on success; otherwise GetFailureText tells why.
    BOOL Run(const char* lpszCallText, CParamList& list);

    // The value of the parameter at the position (counted from 1; 0 reads
    // the first too) as the last run left it, into value (through its
    // reference when it is one). FALSE when the call has no such parameter
    // or its value cannot be read.
    BOOL ReadOutputParam(int nPosition, VARIANT& value);

    // Why the last run failed: the statement's own reason, else the
    // database layer's explanation (empty when it gives none).
    CString GetFailureText() const { return m_failureText; }

private:
    BOOL RunCall(const char* lpszCallText, CParamList& list);
    BOOL BindParams(CParamList& list);
    // A failure with the statement's own reason.
    BOOL Fail(const CString& reason);
    // A failure that the database layer explains.
    BOOL FailFromLayer();

    BOOL m_bPrepareFailed = FALSE;
    CString m_failureText;
};
