#include "data/procedure/SqlQueryRSP.h"

#include "Mbcs.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "data/procedure/VarParam.h"
#include "data/sql/SqlEnvironmentHost.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Text parameters go in counted buffers: a CHAR buffer would carry its
// blank padding or zero bytes to the engine as part of the value. Longer
// texts than a counted buffer of 16-bit length can hold go as long text.
constexpr DWORD kLongestVarchar = BRN_MAX_INLINE_TEXT_BYTES;

BOOL IsText(SHORT t) { return t == BRN_TYPE_CHAR || t == BRN_TYPE_VARCHAR || t == BRN_TYPE_LONGVARCHAR; }

// Bytes of text a buffer of the layer's description holds.
DWORD TextCapacity(const BrnParmInfo& info) {
    switch (info.sqlType) {
    case BRN_TYPE_VARCHAR: return info.length > 2 ? info.length - 2 : 0;
    case BRN_TYPE_LONGVARCHAR: return info.length > 4 ? info.length - 4 : 0;
    default: return info.length;
    }
}

// The type and size the parameter's buffer is made with. The parameter's
// own type (its argument's, else its declaration's) decides; a parameter
// without one takes what the database describes. A text holds what was
// declared, else the argument's text or what the database describes,
// whichever is longer, so that an output longer than the input fits.
void ChooseBuffer(const CVarParam& param, const BrnParmInfo& described, SHORT& type, DWORD& size) {
    const VARIANT* pArgument = param.GetArgument();
    type = static_cast<SHORT>(param.GetType());
    if (type == BRN_TYPE_NONE) {
        switch (described.sqlType) {
        case BRN_TYPE_SMALLINT:
        case BRN_TYPE_INTEGER:
        case BRN_TYPE_REAL:
        case BRN_TYPE_DOUBLE:
        case BRN_TYPE_DATE:
            type = described.sqlType;
            size = described.length;
            return;
        default:
            // Every other type (texts, decimals, timestamps, ...) goes as
            // text, which the engine reads as the parameter's type.
            type = described.sqlType == BRN_TYPE_LONGVARCHAR ? BRN_TYPE_LONGVARCHAR : BRN_TYPE_VARCHAR;
            break;
        }
    }
    if (!IsText(type)) {
        size = param.GetLength();
        return;
    }
    DWORD capacity = param.GetDeclaredLength();
    if (capacity == 0 || !IsText(static_cast<SHORT>(param.GetDeclaredType()))) {
        capacity = IsText(described.sqlType) ? TextCapacity(described) : 0;
        if (pArgument != nullptr && pArgument->GetValueType() == VT_BSTR)
            capacity = std::max<DWORD>(capacity, static_cast<DWORD>(pArgument->GetBstr().GetLength()));
    }
    if (type != BRN_TYPE_LONGVARCHAR) type = capacity > kLongestVarchar ? BRN_TYPE_LONGVARCHAR : BRN_TYPE_VARCHAR;
    size = capacity;
}

// Writes the text after its length word (2 or 4 bytes), as much of it as
// the buffer holds without cutting a character.
void StoreText(BYTE* pBuffer, DWORD dwLength, DWORD dwWordBytes, const CString& text) {
    std::memset(pBuffer, 0, dwLength);
    const DWORD capacity = dwLength > dwWordBytes ? dwLength - dwWordBytes : 0;
    DWORD n = std::min<DWORD>(static_cast<DWORD>(text.GetLength()), capacity);
    const auto* p = reinterpret_cast<const unsigned char*>(static_cast<const char*>(text));
    if (n < static_cast<DWORD>(text.GetLength()))
        while (n > 0 && _ismbbtrail(p[n])) --n;
    if (dwWordBytes == 2) {
        const WORD w = static_cast<WORD>(n);
        std::memcpy(pBuffer, &w, 2);
    } else {
        std::memcpy(pBuffer, &n, 4);
    }
    std::memcpy(pBuffer + dwWordBytes, p, n);
}

LONG DateNumber(DATE date) {
    const COleDateTime when(std::floor(date));
    return static_cast<LONG>(when.GetYear() * 10000 + when.GetMonth() * 100 + when.GetDay());
}

// The argument, converted to the buffer's type t, into the buffer.
BOOL StoreArgument(SHORT t, BYTE* pBuffer, DWORD dwLength, const VARIANT& argument) {
    VARIANT value;
    switch (t) {
    case BRN_TYPE_VARCHAR:
    case BRN_TYPE_LONGVARCHAR:
        if (VariantChangeType(value, argument, VT_BSTR) != S_OK) return FALSE;
        StoreText(pBuffer, dwLength, t == BRN_TYPE_VARCHAR ? 2 : 4, value.GetBstr());
        return TRUE;
    case BRN_TYPE_SMALLINT: {
        if (dwLength < 2 || VariantChangeType(value, argument, VT_I2) != S_OK) return FALSE;
        const SHORT n = value.GetI2();
        std::memcpy(pBuffer, &n, 2);
        return TRUE;
    }
    case BRN_TYPE_INTEGER: {
        if (VariantChangeType(value, argument, VT_I4) != S_OK) return FALSE;
        const LONG n = value.GetI4();
        if (dwLength == 1) {
            // A truth value: OLE's TRUE is -1.
            pBuffer[0] = n != 0 ? 1 : 0;
            return TRUE;
        }
        if (dwLength < 4) return FALSE;
        std::memcpy(pBuffer, &n, 4);
        return TRUE;
    }
    case BRN_TYPE_REAL: {
        if (dwLength < 4 || VariantChangeType(value, argument, VT_R4) != S_OK) return FALSE;
        const float f = value.GetR4();
        std::memcpy(pBuffer, &f, 4);
        return TRUE;
    }
    case BRN_TYPE_DOUBLE: {
        if (dwLength < 8 || VariantChangeType(value, argument, VT_R8) != S_OK) return FALSE;
        const double d = value.GetR8();
        std::memcpy(pBuffer, &d, 8);
        return TRUE;
    }
    case BRN_TYPE_DATE: {
        // The layer's dates are yyyymmdd numbers.
        if (dwLength < 4 || VariantChangeType(value, argument, VT_DATE) != S_OK) return FALSE;
        const LONG n = DateNumber(value.GetDate());
        std::memcpy(pBuffer, &n, 4);
        return TRUE;
    }
    default: return FALSE;
    }
}

// The text of a buffer: after its length word (none for CHAR), up to the
// count the word gives, the buffer's end or a zero byte.
CString ReadText(SHORT t, const BYTE* pBuffer, DWORD dwLength) {
    const DWORD word = t == BRN_TYPE_VARCHAR ? 2 : t == BRN_TYPE_LONGVARCHAR ? 4 : 0;
    DWORD n = dwLength > word ? dwLength - word : 0;
    if (word == 2) {
        WORD w = 0;
        std::memcpy(&w, pBuffer, 2);
        n = std::min<DWORD>(n, w);
    } else if (word == 4) {
        DWORD w = 0;
        std::memcpy(&w, pBuffer, 4);
        n = std::min<DWORD>(n, w);
    }
    const char* p = reinterpret_cast<const char*>(pBuffer + word);
    n = static_cast<DWORD>(std::find(p, p + n, '\0') - p);
    return CString(std::string(p, n).c_str());
}

BOOL ReadValue(SHORT t, const BYTE* pBuffer, DWORD dwLength, VARIANT& out) {
    switch (t) {
    case BRN_TYPE_CHAR:
    case BRN_TYPE_VARCHAR:
    case BRN_TYPE_LONGVARCHAR: out = VARIANT::Bstr(ReadText(t, pBuffer, dwLength)); return TRUE;
    case BRN_TYPE_SMALLINT: {
        if (dwLength < 2) return FALSE;
        SHORT n = 0;
        std::memcpy(&n, pBuffer, 2);
        out = VARIANT::I2(n);
        return TRUE;
    }
    case BRN_TYPE_INTEGER: {
        if (dwLength == 1) {
            out = VARIANT::I4(static_cast<signed char>(pBuffer[0]));
            return TRUE;
        }
        if (dwLength < 4) return FALSE;
        LONG n = 0;
        std::memcpy(&n, pBuffer, 4);
        out = VARIANT::I4(n);
        return TRUE;
    }
    case BRN_TYPE_REAL: {
        if (dwLength < 4) return FALSE;
        float f = 0;
        std::memcpy(&f, pBuffer, 4);
        out = VARIANT::R4(f);
        return TRUE;
    }
    case BRN_TYPE_DOUBLE: {
        if (dwLength < 8) return FALSE;
        double d = 0;
        std::memcpy(&d, pBuffer, 8);
        out = VARIANT::R8(d);
        return TRUE;
    }
    case BRN_TYPE_DATE: {
        if (dwLength < 4) return FALSE;
        LONG n = 0;
        std::memcpy(&n, pBuffer, 4);
        COleDateTime when;
        if (when.SetDate(n / 10000, n / 100 % 100, n % 100) != 0) return FALSE;
        out = VARIANT::Date(static_cast<DATE>(when));
        return TRUE;
    }
    default: return FALSE;
    }
}

}  // namespace

SqlQueryRSP::SqlQueryRSP(const SqlEnvironmentHandle& environment) : SqlQuery(environment) {}

SqlQueryRSP::~SqlQueryRSP() {
    // The request ends, and with it the environment's hold on the
    // transaction the call ran in.
    if (HasEnvironment() && IsRequestActive()) Close(TRUE, FALSE);
}

BOOL SqlQueryRSP::Prepare(const char* lpszText) {
    m_bPrepareFailed = SqlQuery::Prepare(lpszText) ? FALSE : TRUE;
    return TRUE;
}

BOOL SqlQueryRSP::Fail(const CString& reason) {
    m_failureText = reason;
    return FALSE;
}

BOOL SqlQueryRSP::FailFromLayer() {
    m_failureText.Empty();
    if (HasEnvironment()) GetEnvironment().GetErrorText(m_failureText);
    return FALSE;
}

BOOL SqlQueryRSP::Run(const char* lpszCallText, CParamList& list) {
    m_failureText.Empty();
    if (RunCall(lpszCallText, list)) return TRUE;
    // A failed statement leaves the database's transaction unusable: the
    // request ends, and the environment starts a new transaction once idle.
    if (HasEnvironment() && IsRequestActive()) {
        Close(TRUE, FALSE);
    } else if (HasEnvironment() && GetEnvironment().IsDatabaseAttached()) {
        GetEnvironment().RenewTransactionIfIdle(FALSE, FALSE);
    }
    return FALSE;
}

BOOL SqlQueryRSP::RunCall(const char* lpszCallText, CParamList& list) {
    if (!HasEnvironment()) return FailFromLayer();
    if (IsRequestActive()) ReleaseRequest(FALSE);
    try {
        SetSqlText(GetSqlEnvironmentHost()->GetMainWindow(), lpszCallText);
    } catch (CException&) {
        // The database could not be attached.
        return FailFromLayer();
    }
    if (m_bPrepareFailed) return FailFromLayer();
    if (!list.IsEmpty() && !BindParams(list)) return FALSE;
    BOOL bRan = FALSE;
    try {
        bRan = Open(nullptr, static_cast<DWORD>(-1), static_cast<DWORD>(-1), FALSE, 0);
    } catch (CException&) {
        bRan = FALSE;
    }
    if (!bRan) return FailFromLayer();
    // A call that answered a result set had it opened; it is not read.
    if (GetCursorCount() > 0) CloseCursor();
    if (!HasOutputParameters()) return TRUE;
    if (GetServer().GetParams(GetRequest()) > 0) return FailFromLayer();
    int nPosition = 0;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        ++nPosition;
        auto* pParam = static_cast<CVarParam*>(list.GetNext(pos));
        VARIANT* pArgument = pParam != nullptr ? pParam->GetArgument() : nullptr;
        if (pArgument != nullptr && pArgument->IsByRef() && !ReadOutputParam(nPosition, *pArgument))
            return Fail(ZelInsertTexts(ZelGetString(IDS_PROCEDURE_PARAMETER_TYPE), std::to_string(nPosition).c_str())
                            .c_str());
    }
    return TRUE;
}

BOOL SqlQueryRSP::BindParams(CParamList& list) {
    BrnSqlServer& server = GetServer();
    BrnRequest& request = GetRequest();
    if (server.DescribeParms(request) != 0) return FailFromLayer();
    const int n = request.GetParmVarCount();
    SetHasOutputParameters(request.hasOutputParms());
    if (list.GetCount() != static_cast<INT_PTR>(n)) {
        const std::string have = std::to_string(n), declared = std::to_string(list.GetCount());
        return Fail(ZelInsertTexts(ZelGetString(IDS_PROCEDURE_PARAMETER_COUNT), have.c_str(), declared.c_str()).c_str());
    }
    std::vector<CVarParam*> params;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) params.push_back(static_cast<CVarParam*>(list.GetNext(pos)));
    for (int i = 0; i < n; ++i) {
        BrnParmInfo described;
        request.GetParmsVarInfo(i, &described);
        SHORT type = BRN_TYPE_NONE;
        DWORD size = 0;
        ChooseBuffer(*params[static_cast<size_t>(i)], described, type, size);
        request.InitializeParmVar(i, type, size, nullptr, described.precision, described.scale, TRUE);
    }
    request.RequestPrepared();
    request.LockParmsDA();
    for (int i = 0; i < n; ++i) {
        request.LockParmVarData(i);
        void* pValue = nullptr;
        DWORD dwLength = 0;
        BrnParmInfo info;
        const BOOL bBuffer = request.GetParmValue(&pValue, i, &dwLength) == 1 && pValue != nullptr &&
                             request.GetParmsVarInfo(i, &info) == 1;
        const VARIANT* pArgument = params[static_cast<size_t>(i)]->GetArgument();
        BOOL bStored = bBuffer;
        if (bBuffer && (pArgument == nullptr || pArgument->GetValueType() == VT_NULL)) {
            // No argument (an output, the status, or fewer arguments than
            // parameters) and a null one both go as NULL.
            if (info.nullIndicator != nullptr) *info.nullIndicator = 1;
        } else if (bBuffer) {
            bStored = StoreArgument(request.GetParmVarType(i), static_cast<BYTE*>(pValue), dwLength, *pArgument);
        }
        request.UnLockParmVarData(i);
        if (!bStored) {
            request.UnLockParmsDA();
            return Fail(ZelInsertTexts(ZelGetString(IDS_PROCEDURE_PARAMETER_TYPE), std::to_string(i + 1).c_str()).c_str());
        }
    }
    request.UnLockParmsDA();
    return TRUE;
}

BOOL SqlQueryRSP::ReadOutputParam(int nPosition, VARIANT& value) {
    if (!HasEnvironment() || !IsRequestActive()) return FALSE;
    BrnRequest& request = GetRequest();
    const int nIndex = nPosition > 0 ? nPosition - 1 : 0;
    if (nPosition < 0 || nIndex >= request.GetParmVarCount()) return FALSE;
    request.LockParmsDA();
    request.LockParmVarData(nIndex);
    void* pValue = nullptr;
    DWORD dwLength = 0;
    BrnParmInfo info;
    VARIANT result;
    BOOL bRead = request.GetParmValue(&pValue, nIndex, &dwLength) == 1 && pValue != nullptr &&
                 request.GetParmsVarInfo(nIndex, &info) == 1;
    if (bRead && info.nullIndicator != nullptr && *info.nullIndicator != 0)
        result = VARIANT::Null();
    else if (bRead)
        bRead = ReadValue(request.GetParmVarType(nIndex), static_cast<const BYTE*>(pValue), dwLength, result);
    request.UnLockParmVarData(nIndex);
    request.UnLockParmsDA();
    if (bRead) value.Assign(result);
    return bRead;
}
