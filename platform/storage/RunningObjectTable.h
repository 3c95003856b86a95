// The process's table of running objects: open documents and the automation
// application register here under a name (a file path, a program id), so that
// other code in the process can find them. Names compare case-insensitively.
#pragma once

#include "ComBase.h"

// Registration keeps the object alive (the table holds a reference until
// Revoke); without it the caller must revoke before the object dies.
constexpr DWORD ROTFLAGS_REGISTRATIONKEEPSALIVE = 0x1;
constexpr DWORD ROTFLAGS_ALLOWANYCLIENT = 0x2;

// Success code of Register when the name was registered already (the new
// registration is made anyway and gets its own cookie).
constexpr HRESULT MK_S_MONIKERALREADYREGISTERED = 0x000401E7;
// IsRunning / GetObject for a name that is not registered.
constexpr HRESULT MK_E_UNAVAILABLE = static_cast<HRESULT>(0x800401E3u);

class IRunningObjectTable : public IUnknown {
public:
    virtual HRESULT Register(DWORD grfFlags, IUnknown* punkObject, LPCSTR name, DWORD* pdwRegister) = 0;
    virtual HRESULT Revoke(DWORD dwRegister) = 0;
    // S_OK when an object is registered under the name, else S_FALSE.
    virtual HRESULT IsRunning(LPCSTR name) = 0;
    // The most recent registration of the name, AddRef'ed.
    virtual HRESULT GetObject(LPCSTR name, IUnknown** ppunkObject) = 0;
};

// The one table of the process (AddRef'ed; Release when done).
HRESULT GetRunningObjectTable(DWORD reserved, IRunningObjectTable** pprot);
