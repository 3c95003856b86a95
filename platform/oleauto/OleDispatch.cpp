/*
 * Runs members of automation objects by walking a chain of static member tables, from the object's
 * own class to its root base. A client call goes from a name through GetIDsOfNames to an id, and
 * from there through Invoke to a handler that reads its arguments and leaves its result in a
 * DispatchCall. Framework exceptions thrown by a handler become result codes in Invoke, and the
 * Dispatch helpers turn failed codes back into a thrown DispatchFailure. A separate process-wide
 * map creates objects from program ids.
 */
#include "OleDispatch.h"

#include <map>
#include <new>
#include <string>

IMPLEMENT_DYNAMIC(COleDispatchException, CException)
IMPLEMENT_DYNAMIC(CDispatchTarget, CCmdTarget)

BOOL COleDispatchException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    const BOOL bCopied = AfxCopyErrorMessage(m_strDescription, lpszError, nMaxError, pnHelpContext);
    // Written after the copy, which gets the same pointer, so the caller ends up with this
    // exception's own context.
    if (pnHelpContext != nullptr) *pnHelpContext = m_dwHelpContext;
    return bCopied && !m_strDescription.IsEmpty();
}

void AfxThrowOleDispatchException(WORD wCode, const char* lpszDescription, UINT nHelpId) {
    // The constructor takes the help id before the code, the reverse of this function's order.
    throw COleDispatchException(lpszDescription, nHelpId, wCode);
}

const VARIANT& DispatchCall::Arg(size_t i) const {
    // Static because Arg returns a reference, which has to stay valid after the return.
    static const VARIANT kMissing = VARIANT::Missing();
    return i < m_args.size() ? m_args[i] : kMissing;
}

// For a put with an index and a value this is argument 1, for a plain put argument 0. The empty
// case is tested first because size() - 1 would wrap around; Arg(0) then gives the missing value.
const VARIANT& DispatchCall::PutValue() const { return Arg(m_args.empty() ? 0 : m_args.size() - 1); }

HRESULT CDispatchTarget::QueryInterface(REFIID riid, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    // The cast matters: with two base classes, the address of the IDispatch part can differ from
    // that of the object, and a void pointer cannot be adjusted later.
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
        *ppv = static_cast<IDispatch*>(this);
    } else {
        *ppv = QueryOtherInterface(riid);
        if (*ppv == nullptr) return E_NOINTERFACE;
    }
    // Counts on this object for the other interface too, so QueryOtherInterface must return a
    // pointer without a reference of its own, whose lifetime this count governs.
    AddRef();
    return S_OK;
}

ULONG CDispatchTarget::Release() {
    // The count is kept in a local because OnFinalRelease deletes the object by default, after
    // which m_dwRef cannot be read.
    const ULONG n = --m_dwRef;
    if (n == 0) OnFinalRelease();
    return n;
}

IDispatch* CDispatchTarget::GetIDispatch(BOOL bAddRef) {
    if (bAddRef) AddRef();
    return this;
}

CDispatchTarget* CDispatchTarget::FromIDispatch(IDispatch* pDispatch) {
    return dynamic_cast<CDispatchTarget*>(pDispatch);
}

// Searches the derived table before its bases, so an id repeated in a derived class hides the base
// member.
const DispatchMember* CDispatchTarget::FindMember(DISPID dispId) const {
    for (const DispatchMap* pMap = &GetDispatchMap(); pMap != nullptr; pMap = pMap->base)
        for (size_t i = 0; i < pMap->count; ++i)
            if (pMap->members[i].id == dispId) return &pMap->members[i];
    return nullptr;
}

BOOL CDispatchTarget::GetMemberKind(DISPID dispId, DispatchKind& kind) const {
    const DispatchMember* pMember = FindMember(dispId);
    if (pMember == nullptr) return FALSE;
    // Set only when the member exists; on FALSE the caller's variable keeps its old value.
    kind = pMember->kind;
    return TRUE;
}

BOOL DispatchMemberKind(IDispatch* pDispatch, DISPID dispId, DispatchKind& kind) {
    const CDispatchTarget* pTarget = CDispatchTarget::FromIDispatch(pDispatch);
    return pTarget != nullptr && pTarget->GetMemberKind(dispId, kind);
}

HRESULT CDispatchTarget::GetIDsOfNames(const char* lpszName, DISPID* pDispId) {
    if (lpszName == nullptr || pDispId == nullptr) return E_POINTER;
    const CString name(lpszName);
    // Same order as FindMember, so a derived name wins over an equal one in a base table.
    for (const DispatchMap* pMap = &GetDispatchMap(); pMap != nullptr; pMap = pMap->base)
        for (size_t i = 0; i < pMap->count; ++i)
            if (name.CompareNoCase(pMap->members[i].name) == 0) {
                *pDispId = pMap->members[i].id;
                return S_OK;
            }
    *pDispId = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

BOOL CDispatchTarget::TranslateException(const CException&, EXCEPINFO&) const { return FALSE; }

HRESULT CDispatchTarget::Invoke(DISPID dispId, WORD wFlags, const std::vector<VARIANT>& args, VARIANT* pResult,
                                EXCEPINFO* pExcepInfo) {
    // Tested before the lookup, so a disconnected object gives this code even for an id it does
    // not have.
    if (m_bDisconnected) return RPC_E_DISCONNECTED;
    const DispatchMember* pMember = FindMember(dispId);
    if (pMember == nullptr) return DISP_E_MEMBERNOTFOUND;
    DispatchHandler pfnHandler = nullptr;
    // The put flag decides alone, even if other flags are set with it. Everything else uses the
    // get slot, which also holds methods, so a method runs under either the get or the method
    // flag.
    if ((wFlags & DISPATCH_PROPERTYPUT) != 0) {
        if (pMember->kind != DispatchKind::Put && pMember->kind != DispatchKind::GetPut) return CTL_E_SETNOTSUPPORTED;
        pfnHandler = pMember->put;
    } else {
        if (pMember->kind == DispatchKind::Put) return CTL_E_GETNOTSUPPORTED;
        pfnHandler = pMember->get;
    }
    if (pfnHandler == nullptr) return DISP_E_MEMBERNOTFOUND;
    // The object stays alive for the call even when the member drops the
    // last outside reference.
    AddRef();
    HRESULT hr = S_OK;
    EXCEPINFO info;
    try {
        DispatchCall call(args, wFlags);
        pfnHandler(*this, call);
        // Copied only once the handler has returned normally; a handler that throws leaves the
        // client's result as it was.
        if (pResult != nullptr) *pResult = call.result;
    } catch (const COleDispatchException& e) {
        // This handler must precede the CException one, which would otherwise catch the derived
        // type and lose its code and help context.
        info.wCode = e.m_wCode;
        info.bstrDescription = e.m_strDescription;
        info.dwHelpContext = e.m_dwHelpContext;
        hr = DISP_E_EXCEPTION;
    } catch (const CException& e) {
        if (!TranslateException(e, info)) {
            // Clears whatever TranslateException may have filled in before it declined.
            info = EXCEPINFO();
            info.bstrDescription = e.GetErrorMessageText();
            info.scode = E_FAIL;
        }
        hr = DISP_E_EXCEPTION;
    } catch (const std::bad_alloc&) {
        hr = E_OUTOFMEMORY;
    }
    if (hr == DISP_E_EXCEPTION && pExcepInfo != nullptr) *pExcepInfo = info;
    // Comes last because it may delete the object; only the local hr is used afterwards.
    Release();
    return hr;
}

// ---- calling ---------------------------------------------------------------

HRESULT DispatchTry(IDispatch* pDispatch, const char* lpszName, WORD wFlags, std::initializer_list<VARIANT> args,
                    VARIANT* pResult, EXCEPINFO* pInfo) {
    if (pDispatch == nullptr) return E_POINTER;
    DISPID id = DISPID_UNKNOWN;
    const HRESULT hrName = pDispatch->GetIDsOfNames(lpszName, &id);
    if (FAILED(hrName)) return hrName;
    // DispatchCall keeps a reference to this vector, so it has to live until Invoke returns.
    const std::vector<VARIANT> argv(args);
    return pDispatch->Invoke(id, wFlags, argv, pResult, pInfo);
}

namespace {

VARIANT CallOrThrow(IDispatch* pDispatch, const char* lpszName, WORD wFlags, std::initializer_list<VARIANT> args) {
    VARIANT result;
    DispatchFailure failure{S_OK, EXCEPINFO()};
    failure.hr = DispatchTry(pDispatch, lpszName, wFlags, args, &result, &failure.info);
    // Tests for failure and not for S_OK, so other success codes also return the result.
    if (FAILED(failure.hr)) throw failure;
    return result;
}

}  // namespace

VARIANT DispatchGet(IDispatch* pDispatch, const char* lpszName, std::initializer_list<VARIANT> args) {
    return CallOrThrow(pDispatch, lpszName, DISPATCH_PROPERTYGET, args);
}

void DispatchPut(IDispatch* pDispatch, const char* lpszName, const VARIANT& value) {
    CallOrThrow(pDispatch, lpszName, DISPATCH_PROPERTYPUT, {value});
}

VARIANT DispatchCallMethod(IDispatch* pDispatch, const char* lpszName, std::initializer_list<VARIANT> args) {
    return CallOrThrow(pDispatch, lpszName, DISPATCH_METHOD, args);
}

WORD DispatchErrorNumber(IDispatch* pDispatch, const char* lpszName, WORD wFlags, std::initializer_list<VARIANT> args) {
    EXCEPINFO info;
    VARIANT ignored;
    // A member that failed with the generic form has code 0 as well, so 0 does not prove that the
    // call succeeded.
    return DispatchTry(pDispatch, lpszName, wFlags, args, &ignored, &info) == DISP_E_EXCEPTION ? info.wCode : 0;
}

// ---- class factories ---------------------------------------------------------

namespace {

// Ids that differ only in case are equivalent keys, so registering one replaces the other.
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return CString(a.c_str()).CompareNoCase(b.c_str()) < 0;
    }
};

// The factories of the process (one user-interface thread registers them).
std::map<std::string, ClassObjectCreator, NoCaseLess>& Factories() {
    // Created on first use, so registrations made during static initialization do not depend on
    // the order of the source files.
    static std::map<std::string, ClassObjectCreator, NoCaseLess> factories;
    return factories;
}

}  // namespace

void CoRegisterClassObjectByProgID(const char* lpszProgID, ClassObjectCreator pfnCreate) {
    if (lpszProgID == nullptr) return;
    if (pfnCreate == nullptr)
        Factories().erase(lpszProgID);
    else
        Factories()[lpszProgID] = pfnCreate;
}

HRESULT CoCreateInstanceByProgID(const char* lpszProgID, IDispatch** ppDispatch) {
    if (ppDispatch == nullptr || lpszProgID == nullptr) return E_POINTER;
    *ppDispatch = nullptr;
    // Uses find because operator[] would add an empty entry for an unknown id.
    const auto it = Factories().find(lpszProgID);
    if (it == Factories().end()) return REGDB_E_CLASSNOTREG;
    *ppDispatch = it->second();
    // The creator's own reference passes to the caller, hence no AddRef here.
    return *ppDispatch != nullptr ? S_OK : E_OUTOFMEMORY;
}
