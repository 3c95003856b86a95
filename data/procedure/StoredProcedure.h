// CStoredProcedure: the automation object through which a client calls a
// stored procedure of the catalog's database. The client names the
// procedure with its parameter declarations ("proc(CHAR[10], VARCHAR[20] x)
// status"), runs it with up to 15 arguments, and reads output parameters
// and the procedure's status afterwards.
//
// The call text is built from the declaration grammar alone: the procedure
// name must be an identifier (perhaps qualified by its schema) and what a
// declaration adds to the call only words, checked before any SQL is sent;
// a call runs only for a user class that may enter SQL of its own.
//
// The members below are the dispatch members in dispatch-id order (1
// Execute, 2 SetProcedure, 3 GetParameter). They report failures as
// automation errors (ThrowAutomationError, CatalogAutomationError).
#pragma once

#include "CObject.h"
#include "CString.h"
#include "OleVariant.h"
#include "ParamList.h"
#include "data/procedure/SqlQueryRSP.h"
#include "wintypes.h"

#include <memory>

class CStoredProcedure : public CCmdTarget {
public:
    // On the main SQL environment.
    CStoredProcedure();
    explicit CStoredProcedure(const SqlEnvironmentHandle& environment);
    ~CStoredProcedure() override;
    CStoredProcedure(const CStoredProcedure&) = delete;
    CStoredProcedure& operator=(const CStoredProcedure&) = delete;

    // Runs the procedure with the arguments up to the first missing one; an
    // argument passed by reference receives the parameter's value after the
    // call. Answers the status when the text asked for it, else a 32-bit 0.
    VARIANT Execute(const VARIANT& a1 = VARIANT::Missing(), const VARIANT& a2 = VARIANT::Missing(),
                    const VARIANT& a3 = VARIANT::Missing(), const VARIANT& a4 = VARIANT::Missing(),
                    const VARIANT& a5 = VARIANT::Missing(), const VARIANT& a6 = VARIANT::Missing(),
                    const VARIANT& a7 = VARIANT::Missing(), const VARIANT& a8 = VARIANT::Missing(),
                    const VARIANT& a9 = VARIANT::Missing(), const VARIANT& a10 = VARIANT::Missing(),
                    const VARIANT& a11 = VARIANT::Missing(), const VARIANT& a12 = VARIANT::Missing(),
                    const VARIANT& a13 = VARIANT::Missing(), const VARIANT& a14 = VARIANT::Missing(),
                    const VARIANT& a15 = VARIANT::Missing());
    // Names the procedure and its parameters. The mode, when it is a text,
    // must be READ or WRITE (in any case); it changes nothing else.
    void SetProcedure(const char* lpszText, const VARIANT& mode = VARIANT::Missing());
    // The value of the parameter at the index (counted from 1; 0 reads the
    // first too) after the last successful run.
    VARIANT GetParameter(SHORT nIndex);

    // What the procedure text made of the call.
    const CString& GetCallText() const { return m_callText; }
    const CString& GetProcedureText() const { return m_procedureText; }
    const CParamList& GetParamList() const { return m_params; }
    BOOL HasStatus() const { return m_bHasStatus; }

private:
    enum class Binding { Bound, Missing, Refused };

    void BuildCallText(const CString& text);
    // Only blanks up to the next ')' or the end.
    static BOOL HasNoParams(const char* lpszAfterParenthesis);
    BOOL AddParam(const CString& declaration, BOOL bStatus);
    void AppendPlaceholder();
    Binding BindArgument(const VARIANT& argument);
    // Appends the client's words to the call; anything else makes the
    // text one that is not called.
    void AppendClientText(const CString& text);
    void UnbindAll();
    // Forgets the procedure (after a text that cannot be called).
    void ForgetProcedure();

    CParamList m_params;
    CString m_callText;
    CString m_procedureText;
    BOOL m_bExecuted = FALSE;
    BOOL m_bHasStatus = FALSE;
    BOOL m_bCallable = TRUE;   // while the call text is built: only grammar and words went in
    SqlQueryRSP m_statement;
    WORD m_wCounter = 0;
};

// The application object's property "CreateStoredProcedure": a new
// procedure object on the main SQL environment, for the client to own.
// Refused as busy while an automation member is under way. The automation
// application object, when it is built, hands its result out.
std::unique_ptr<CStoredProcedure> GetCreateStoredProcedure();
