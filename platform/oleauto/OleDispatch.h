// The dispatch stand-in: late-bound automation objects reached through
// IDispatch by member name or dispatch id, with VARIANT arguments.
//
// A dispatch object (CDispatchTarget) answers the members of its class's
// member table, chained to the table of its base class: each member has a
// name (matched without regard to case), a fixed dispatch id, a kind
// (property get, put, get/put or method) and the handlers that run it.
// Arguments travel in the client's order, first argument first; an argument
// the client leaves out is VARIANT::Missing().
//
// Reference counts follow the framework: an object starts with its creation
// reference (1) and deletes itself when the last reference goes.
// ExternalDisconnect cuts an object off from its clients: every later call
// through it fails with RPC_E_DISCONNECTED, while references still count.
//
// A member reports a failure by throwing a framework exception; the call
// returns DISP_E_EXCEPTION and fills the client's EXCEPINFO (a
// COleDispatchException carries its code, text and help context).
#pragma once

#include <initializer_list>
#include <vector>

#include "CObject.h"
#include "CString.h"
#include "ComBase.h"
#include "Exceptions.h"
#include "OleVariant.h"

using DISPID = LONG;
constexpr DISPID DISPID_VALUE = 0;
constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_NEWENUM = -4;

// The kind of an invocation (flags of Invoke).
constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;

constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009u);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);
// The object was disconnected from its clients.
constexpr HRESULT RPC_E_DISCONNECTED = static_cast<HRESULT>(0x80010108u);
// Writing a read-only property, reading a write-only one.
constexpr HRESULT CTL_E_SETNOTSUPPORTED = static_cast<HRESULT>(0x800A017Fu);
constexpr HRESULT CTL_E_GETNOTSUPPORTED = static_cast<HRESULT>(0x800A0186u);

inline constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IEnumVARIANT = {0x00020404, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// What a failed member tells its client.
struct EXCEPINFO {
    WORD wCode = 0;          // the error number
    CString bstrDescription;
    DWORD dwHelpContext = 0;
    SCODE scode = 0;
};

class IDispatch : public IUnknown {
public:
    // The dispatch id of a member name (without regard to case).
    virtual HRESULT GetIDsOfNames(const char* lpszName, DISPID* pDispId) = 0;
    // Runs a member: args first argument first; pResult (may be null) gets
    // the result; pExcepInfo (may be null) the failure of DISP_E_EXCEPTION.
    virtual HRESULT Invoke(DISPID dispId, WORD wFlags, const std::vector<VARIANT>& args, VARIANT* pResult,
                           EXCEPINFO* pExcepInfo) = 0;
};

// The enumerator of a collection's elements.
class IEnumVARIANT : public IUnknown {
public:
    // Fills up to celt values; S_FALSE when fewer were left.
    virtual HRESULT Next(ULONG celt, VARIANT* rgVar, ULONG* pCeltFetched) = 0;
    virtual HRESULT Skip(ULONG celt) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumVARIANT** ppEnum) = 0;
};

// The dispatch exception of an automation error: its code and help
// context are the error number.
class COleDispatchException : public CException {
    DECLARE_DYNAMIC(COleDispatchException)
public:
    COleDispatchException(const char* lpszDescription, UINT nHelpId, WORD wCode)
        : m_wCode(wCode), m_strDescription(lpszDescription != nullptr ? lpszDescription : ""), m_dwHelpContext(nHelpId) {}
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    WORD m_wCode;
    CString m_strDescription;
    DWORD m_dwHelpContext;
};

[[noreturn]] void AfxThrowOleDispatchException(WORD wCode, const char* lpszDescription, UINT nHelpId = 0);

// ---- the member tables ----------------------------------------------------

class CDispatchTarget;

// One call of a member: its arguments and its result.
class DispatchCall {
public:
    DispatchCall(const std::vector<VARIANT>& args, WORD wFlags) : m_args(args), m_wFlags(wFlags) {}
    // Argument i (0-based); a missing value past the last one given.
    const VARIANT& Arg(size_t i) const;
    size_t ArgCount() const { return m_args.size(); }
    // The value a property put stores: the last argument.
    const VARIANT& PutValue() const;
    WORD Flags() const { return m_wFlags; }
    VARIANT result;

private:
    const std::vector<VARIANT>& m_args;
    WORD m_wFlags;
};

using DispatchHandler = void (*)(CDispatchTarget& target, DispatchCall& call);

enum class DispatchKind { Get, Put, GetPut, Method };

struct DispatchMember {
    const char* name;
    DISPID id;
    DispatchKind kind;
    DispatchHandler get;   // the getter, or the method
    DispatchHandler put;   // the setter (Put and GetPut)
};

struct DispatchMap {
    const DispatchMap* base;   // null at the root
    const DispatchMember* members;
    size_t count;
};

// The handler of a member function of the class T.
template <class T, void (T::*Member)(DispatchCall&)>
void DispatchThunk(CDispatchTarget& target, DispatchCall& call) {
    (static_cast<T&>(target).*Member)(call);
}

// ---- the dispatch object -------------------------------------------------

class CDispatchTarget : public CCmdTarget, public IDispatch {
    DECLARE_DYNAMIC(CDispatchTarget)
public:
    CDispatchTarget() = default;
    CDispatchTarget(const CDispatchTarget&) = delete;
    CDispatchTarget& operator=(const CDispatchTarget&) = delete;

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return ++m_dwRef; }
    ULONG Release() override;
    HRESULT GetIDsOfNames(const char* lpszName, DISPID* pDispId) override;
    HRESULT Invoke(DISPID dispId, WORD wFlags, const std::vector<VARIANT>& args, VARIANT* pResult,
                   EXCEPINFO* pExcepInfo) override;

    // This object's dispatch interface, with a reference for the caller
    // when bAddRef.
    IDispatch* GetIDispatch(BOOL bAddRef);
    // The object of a dispatch pointer when it is one of ours, else null.
    static CDispatchTarget* FromIDispatch(IDispatch* pDispatch);

    // The kind of the member with that id; FALSE when the object has none.
    BOOL GetMemberKind(DISPID dispId, DispatchKind& kind) const;

    void ExternalDisconnect() { m_bDisconnected = TRUE; }
    BOOL IsDisconnected() const { return m_bDisconnected; }
    ULONG GetRefCount() const { return m_dwRef; }

protected:
    ~CDispatchTarget() override = default;
    // The last reference went: deletes the object.
    virtual void OnFinalRelease() { delete this; }
    // The member table of the object's class.
    virtual const DispatchMap& GetDispatchMap() const = 0;
    // A framework exception other than the dispatch exception, as the
    // client sees it; FALSE leaves the generic form (its message, code 0).
    virtual BOOL TranslateException(const CException& e, EXCEPINFO& info) const;
    // A second interface of the object (the enumerator of a collection).
    virtual void* QueryOtherInterface(REFIID) { return nullptr; }

private:
    const DispatchMember* FindMember(DISPID dispId) const;

    ULONG m_dwRef = 1;
    BOOL m_bDisconnected = FALSE;
};

// ---- calling a dispatch object (what a client does) ----------------------

// The kind of a member of one of our objects (a client that must choose
// between reading a property and calling a method asks); FALSE for another
// object's or an unknown id.
BOOL DispatchMemberKind(IDispatch* pDispatch, DISPID dispId, DispatchKind& kind);

// A failed call seen from the client: the result code and, for
// DISP_E_EXCEPTION, the exception's information.
struct DispatchFailure {
    HRESULT hr;
    EXCEPINFO info;
};

// Runs a member by name; throws DispatchFailure when it fails.
VARIANT DispatchGet(IDispatch* pDispatch, const char* lpszName, std::initializer_list<VARIANT> args = {});
void DispatchPut(IDispatch* pDispatch, const char* lpszName, const VARIANT& value);
VARIANT DispatchCallMethod(IDispatch* pDispatch, const char* lpszName, std::initializer_list<VARIANT> args = {});
// The same, answering the result code instead of throwing.
HRESULT DispatchTry(IDispatch* pDispatch, const char* lpszName, WORD wFlags, std::initializer_list<VARIANT> args,
                    VARIANT* pResult, EXCEPINFO* pInfo);

// The error number (EXCEPINFO's code) of a call that failed with a dispatch
// exception; 0 for a call that succeeded or failed otherwise.
WORD DispatchErrorNumber(IDispatch* pDispatch, const char* lpszName, WORD wFlags, std::initializer_list<VARIANT> args);

// ---- in-process class factories ------------------------------------------

// Makes a new object of a class; answers it with one reference for the
// caller, or null when it cannot.
using ClassObjectCreator = IDispatch* (*)();

// Registers the creator of a program id (replacing an earlier one); a null
// creator revokes it.
void CoRegisterClassObjectByProgID(const char* lpszProgID, ClassObjectCreator pfnCreate);
// A new object of the program id: S_OK, REGDB_E_CLASSNOTREG when no factory
// is registered, E_OUTOFMEMORY when it made none.
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
HRESULT CoCreateInstanceByProgID(const char* lpszProgID, IDispatch** ppDispatch);
