// What an annotation-service plug-in offers. A site installs the service as
// a library beside the program (ZelAnnotation.dll, found as
// libZelAnnotation.so) that exports one or both entries below; the catalog
// dialogs send it the folder path of the item under the cursor and, for a
// calculated item, its definition text. What the service does with a
// request is its own business.
//
// Texts cross as UTF-8 (the program's code page); a missing text is a null
// pointer. Results are COM-style: negative means failure.
#pragma once

#include "wintypes.h"

// The service's own interface (dual in spirit: its one method after the
// dispatch part).
class IZelAnnotate {
public:
    virtual long AnnotateRequest(const char* lpszPath, const char* lpszText) = 0;
    // The client is done with the object.
    virtual void Release() = 0;

protected:
    ~IZelAnnotate() = default;
};

// The automation form: methods found by name, called with positional
// arguments given last one first.
class IZelAnnotateDispatch {
public:
    // 0 (S_OK) and the id of the named method, or a failure.
    virtual long GetIDsOfNames(const char* lpszName, long& rDispId, DWORD dwLocale) = 0;
    // Calls the method with nArgs arguments; ppArgs[0] is the last one.
    virtual long Invoke(long nDispId, DWORD dwLocale, const char* const* ppArgs, int nArgs) = 0;
    virtual void Release() = 0;

protected:
    ~IZelAnnotateDispatch() = default;
};

// The class and interface the service registers under, and the name of the
// automation fallback.
#define ZEL_ANNOTATION_CLSID "{6E0B6F3A-2C1D-4B8E-9A47-3D5C1F20A811}"
#define ZEL_ANNOTATION_IID "{6E0B6F3B-2C1D-4B8E-9A47-3D5C1F20A811}"
#define ZEL_ANNOTATION_PROGID "AnnotationServer.Annotate"

extern "C" {
// The service's object for the class and interface; 0 (S_OK) with the
// object in *ppObject, or a failure.
typedef long (*ZelAnnotationCreateInstanceFn)(const char* lpszClsid, const char* lpszIid, IZelAnnotate** ppObject);
// The automation object registered under the ProgID; 0 (S_OK) with the
// object, or a failure.
typedef long (*ZelAnnotationCreateDispatchFn)(const char* lpszProgId, IZelAnnotateDispatch** ppObject);
}

#define ZEL_ANNOTATION_CREATE_INSTANCE "ZelAnnotationCreateInstance"
#define ZEL_ANNOTATION_CREATE_DISPATCH "ZelAnnotationCreateDispatch"
