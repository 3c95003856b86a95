#include "data/procedure/StoredProcedure.h"

#include "BrnTranslate.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtGovernor.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/logon/CatalogArgumentChecks.h"
#include "data/procedure/AutomationCallScope.h"
#include "data/procedure/VarParam.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace {

// A declaration gathers at most this many characters; a longer one ends
// the list.
constexpr int kLongestDeclaration = 256;

BOOL IsWordCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x80 && (std::isalnum(u) != 0 || c == '_')) || c == ' ' || c == '\t' ? TRUE : FALSE;
}

// Letters, digits, '_' and blanks only: what a declaration may add to the
// call besides its placeholder.
BOOL IsWords(const CString& text) {
    const char* p = text;
    return std::all_of(p, p + text.GetLength(), IsWordCharacter) ? TRUE : FALSE;
}

BOOL IsBlank(const CString& text) {
    CString trimmed = text;
    trimmed.Trim(" \t");
    return trimmed.IsEmpty();
}

// Calls need the user class's right to enter SQL of its own, as typed-in
// queries do: the client's text reaches the database.
BOOL UserClassMayCallProcedures() {
    CatFile* pCatalog = GetCurrentCatFile();
    AtCatalogAdmin* pAdmin = pCatalog != nullptr ? pCatalog->GetCatalogAdmin() : nullptr;
    return pAdmin != nullptr && pAdmin->GetActiveProfile()->GetGovernor().CanDirectEnterSQL() ? TRUE : FALSE;
}

CString FormatText(UINT nId, const std::string& insert) {
    return CString(ZelInsertTexts(ZelGetString(nId), insert.c_str()).c_str());
}

}  // namespace

CStoredProcedure::CStoredProcedure() : CStoredProcedure(GetSqlEnvironment()) {}

CStoredProcedure::CStoredProcedure(const SqlEnvironmentHandle& environment) : m_statement(environment) {}

CStoredProcedure::~CStoredProcedure() = default;

// ---- naming the procedure -----------------------------------------------------------------------

void CStoredProcedure::SetProcedure(const char* lpszText, const VARIANT& mode) {
    m_params.RemoveListAll();
    m_wCounter = 0;
    // The values of an earlier run belong to the procedure named before.
    m_bExecuted = FALSE;
    m_procedureText = lpszText != nullptr ? lpszText : "";
    m_bCallable = TRUE;
    try {
        BuildCallText(m_procedureText);
    } catch (CException&) {
        ForgetProcedure();
        throw;
    }
    // An empty text names no procedure: a run says so.
    if (!m_bCallable && !m_procedureText.IsEmpty()) {
        const std::string text(static_cast<const char*>(m_procedureText));
        ForgetProcedure();
        ThrowAutomationError(IDS_AUTOMATION_BAD_PROCEDURE_TEXT, FormatText(IDS_AUTOMATION_BAD_PROCEDURE_TEXT, text));
    }
    if (mode.GetValueType() == VT_BSTR) {
        const CString& text = mode.GetBstr();
        if (text.CompareNoCase("READ") != 0 && text.CompareNoCase("WRITE") != 0)
            ThrowAutomationError(IDS_AUTOMATION_BAD_ARGUMENT, text);
    }
}

void CStoredProcedure::ForgetProcedure() {
    m_params.RemoveListAll();
    m_wCounter = 0;
    m_procedureText.Empty();
    m_callText.Empty();
    m_bHasStatus = FALSE;
}

void CStoredProcedure::AppendClientText(const CString& text) {
    if (!IsWords(text)) m_bCallable = FALSE;
    m_callText += text;
}

void CStoredProcedure::BuildCallText(const CString& text) {
    m_callText = "call ";
    m_bHasStatus = FALSE;
    const int nOpen = text.Find('(');
    const CString name = nOpen < 0 ? text : text.Left(nOpen);
    CString trimmedName = name;
    trimmedName.Trim(" \t");
    if (!BrnIsProcedureName(std::string(static_cast<const char*>(trimmedName)))) m_bCallable = FALSE;
    if (nOpen < 0) {
        m_callText += text;
        return;
    }
    // The declarations count without regard to case: the working copy is
    // upper case from the '(' on (the procedure text keeps its case).
    CString rest = text.Mid(nOpen + 1);
    rest.MakeUpper();
    const BOOL bEmpty = HasNoParams(rest);
    if (bEmpty) {
        m_callText += name;
    } else {
        m_callText += name + "(";
        CString declaration;
        for (int i = 0; i < rest.GetLength(); ++i) {
            const char c = rest[i];
            if (c == ',' || c == ')') {
                AddParam(declaration, FALSE);
                declaration.Empty();
                if (c == ')') break;
                continue;
            }
            // A declaration longer than the buffer ends the list: it and
            // those after it are not added.
            if (declaration.GetLength() >= kLongestDeclaration) break;
            declaration += c;
        }
    }
    const int nClose = rest.Find(')');
    if (nClose < 0) return;
    const CString after = rest.Mid(nClose + 1);
    if (after.Find("STATUS") >= 0) {
        AddParam(after, TRUE);
        m_callText += bEmpty ? "() RETURNING :STATUS" : ") RETURNING :STATUS";
        m_bHasStatus = TRUE;
    } else if (!IsBlank(after)) {
        // Without parameters, the words after the list follow "()", as the
        // status does.
        m_callText += bEmpty ? "()" : ")";
        AppendClientText(after);
    } else if (!bEmpty) {
        m_callText += ")";
    }
}

BOOL CStoredProcedure::HasNoParams(const char* lpszAfterParenthesis) {
    for (const char* p = lpszAfterParenthesis; *p != '\0' && *p != ')'; ++p)
        if (*p != ' ') return FALSE;
    return TRUE;
}

BOOL CStoredProcedure::AddParam(const CString& declaration, BOOL bStatus) {
    WORD wType = BRN_TYPE_NONE;
    WORD wLength = 0;
    BOOL bWellFormed = TRUE;
    CString tail = declaration;
    const int nBracket = declaration.Find('[');
    if (nBracket >= 0) {
        // The first blank-delimited word before the '[' names the type.
        CString before = declaration.Left(nBracket);
        before.TrimLeft(" \t");
        const CString word = before.SpanExcluding(" \t");
        if (word == "CHAR")
            wType = BRN_TYPE_CHAR;
        else if (word == "VARCHAR")
            wType = BRN_TYPE_VARCHAR;
        else if (word == "LONGVARCHAR")
            wType = BRN_TYPE_LONGVARCHAR;
        else
            ThrowAutomationError(IDS_AUTOMATION_BAD_PARAMETER_TYPE);
        const int nClose = declaration.Find(']', nBracket);
        if (nClose < 0) {
            bWellFormed = FALSE;
            tail.Empty();
        } else {
            const long nLength = std::atol(declaration.Mid(nBracket + 1, nClose - nBracket - 1));
            wLength = static_cast<WORD>(std::clamp<long>(nLength, 0, 0xFFFF));
            tail = declaration.Mid(nClose + 1);
        }
    }
    if (!bStatus) {
        AppendPlaceholder();
        AppendClientText(tail);
    }
    m_params.AddTail(new CVarParam(wType, wLength, bStatus));
    ++m_wCounter;
    return bWellFormed;
}

void CStoredProcedure::AppendPlaceholder() {
    CString placeholder;
    placeholder.Format("%s:P%u ", m_wCounter != 0 ? "," : "", static_cast<unsigned>(m_wCounter));
    m_callText += placeholder;
}

// ---- running it ---------------------------------------------------------------------------------

CStoredProcedure::Binding CStoredProcedure::BindArgument(const VARIANT& argument) {
    if (argument.IsMissing()) return Binding::Missing;
    POSITION pos = m_params.FindIndex(m_wCounter);
    auto* pParam = pos != nullptr ? static_cast<CVarParam*>(m_params.GetAt(pos)) : nullptr;
    // The status is the procedure's answer: no argument goes to it.
    if (pParam == nullptr || pParam->IsStatus()) return Binding::Refused;
    WORD wType = BRN_TYPE_NONE;
    WORD wLength = 0;
    switch (argument.GetValueType()) {
    case VT_I2: wType = BRN_TYPE_SMALLINT; wLength = 2; break;
    case VT_I4: wType = BRN_TYPE_INTEGER; wLength = 4; break;
    case VT_R4: wType = BRN_TYPE_REAL; wLength = 4; break;
    case VT_R8: wType = BRN_TYPE_DOUBLE; wLength = 8; break;
    case VT_DATE: wType = BRN_TYPE_DATE; wLength = 8; break;
    case VT_BSTR:
        if (pParam->GetDeclaredType() != BRN_TYPE_NONE) {
            wType = pParam->GetDeclaredType();
            wLength = pParam->GetDeclaredLength();
        } else {
            wType = BRN_TYPE_CHAR;
            wLength = static_cast<WORD>(std::min(argument.GetBstr().GetLength(), 0xFFFF));
        }
        break;
    case VT_CY:
    case VT_DISPATCH:
    case VT_BOOL:
    case VT_VARIANT:
    case VT_UNKNOWN:
        if (!argument.IsByRef()) return Binding::Refused;
        break;
    default: break;
    }
    pParam->Bind(argument, wType, wLength);
    ++m_wCounter;
    return Binding::Bound;
}

void CStoredProcedure::UnbindAll() {
    for (POSITION pos = m_params.GetHeadPosition(); pos != nullptr;)
        static_cast<CVarParam*>(m_params.GetNext(pos))->Unbind();
}

VARIANT CStoredProcedure::Execute(const VARIANT& a1, const VARIANT& a2, const VARIANT& a3, const VARIANT& a4,
                                  const VARIANT& a5, const VARIANT& a6, const VARIANT& a7, const VARIANT& a8,
                                  const VARIANT& a9, const VARIANT& a10, const VARIANT& a11, const VARIANT& a12,
                                  const VARIANT& a13, const VARIANT& a14, const VARIANT& a15) {
    AutomationCallScope scope;
    m_wCounter = 0;
    m_bExecuted = FALSE;
    UnbindAll();
    // The arguments (and the client's values they refer to) are held for
    // this run only.
    struct Unbinder {
        CStoredProcedure& procedure;
        ~Unbinder() { procedure.UnbindAll(); }
    } unbinder{*this};
    if (m_procedureText.IsEmpty()) ThrowAutomationError(IDS_AUTOMATION_NO_PROCEDURE);
    if (!UserClassMayCallProcedures())
        ThrowAutomationError(IDS_AUTOMATION_PROCEDURE_FAILED, ZelGetString(IDS_PROCEDURE_RIGHT_REFUSED));
    const VARIANT* arguments[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10, &a11, &a12, &a13, &a14, &a15};
    for (const VARIANT* pArgument : arguments) {
        const Binding binding = BindArgument(*pArgument);
        if (binding == Binding::Missing) break;
        if (binding == Binding::Refused)
            ThrowAutomationError(IDS_AUTOMATION_BAD_ARGUMENT,
                                 FormatText(IDS_AUTOMATION_BAD_ARGUMENT, std::to_string(m_wCounter)));
    }
    // The database's reason goes to the client; the number's own text when
    // there is none.
    if (!m_statement.Run(m_callText, m_params)) {
        const CString reason = m_statement.GetFailureText();
        ThrowAutomationError(IDS_AUTOMATION_PROCEDURE_FAILED, reason.IsEmpty() ? nullptr : static_cast<const char*>(reason));
    }
    m_bExecuted = TRUE;
    if (m_bHasStatus) return GetParameter(static_cast<SHORT>(m_params.GetCount()));
    return VARIANT::I4(0);
}

VARIANT CStoredProcedure::GetParameter(SHORT nIndex) {
    if (!m_bExecuted) ThrowAutomationError(IDS_AUTOMATION_NO_PROCEDURE_RESULT);
    VARIANT value;
    if (!m_statement.ReadOutputParam(nIndex, value))
        ThrowAutomationError(IDS_AUTOMATION_NO_PROCEDURE_RESULT,
                             FormatText(IDS_PROCEDURE_NO_SUCH_PARAMETER, std::to_string(nIndex)));
    return value;
}

std::unique_ptr<CStoredProcedure> GetCreateStoredProcedure() {
    AutomationCallScope::CheckNotBusy();
    return std::make_unique<CStoredProcedure>();
}
