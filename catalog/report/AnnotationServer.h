// The client of the optional annotation service: the catalog dialogs and the
// query dialog's data page send it the item under the cursor (F2, or context
// help over an item). Without the service nothing happens: every request
// answers FALSE, quietly, after one attempt to find it.
//
// The service is a plug-in library (AnnotationPlugin.h) bound at run time:
// first through its own interface (class and interface identifiers), else
// through its automation form (ProgID "AnnotationServer.Annotate" and the
// method "AnnotateRequest"). One instance per process, created on the first
// request; a failed binding is not retried.
//
// User-interface thread only; a request is synchronous and shows the wait
// cursor while it runs.
#pragma once

#include "CString.h"
#include "DynamicDll.h"
#include "wintypes.h"

class AtExpr;
class AtNode;
class IZelAnnotate;
class IZelAnnotateDispatch;

// The library name of the installed service.
constexpr const char* ZEL_ANNOTATION_LIBRARY = "ZelAnnotation.dll";

class AnnotationServer {
public:
    // Binds the service in the library (looked for as CDynamicDll does: a
    // bare name only in the program's own folders). A library that is not
    // installed is not an error and shows nothing.
    explicit AnnotationServer(const char* lpszLibrary = ZEL_ANNOTATION_LIBRARY);
    virtual ~AnnotationServer();
    AnnotationServer(const AnnotationServer&) = delete;
    AnnotationServer& operator=(const AnnotationServer&) = delete;

    // TRUE when the service accepted the request.
    BOOL Send(const char* lpszPath, const char* lpszText);

    BOOL IsBound() const { return m_pAnnotate != nullptr || m_pDispatch != nullptr; }
    BOOL UsesDispatch() const { return m_pAnnotate == nullptr && m_pDispatch != nullptr; }

private:
    class Library : public CDynamicDll {
    public:
        using CDynamicDll::CDynamicDll;
        void* Entry(const char* lpszName);
    };

    Library m_library;
    IZelAnnotate* m_pAnnotate = nullptr;
    IZelAnnotateDispatch* m_pDispatch = nullptr;
    long m_nRequestId = 0;
};

// Creates the process's instance when there is none yet (with the library
// name given, the first time only), then sends.
BOOL SendAnnotationRequest(const char* lpszPath, const char* lpszText);
// A node of the folder tree: its backslash path from the root folder list
// ("\Sales\Customers\Revenue") and, for a calculated item, its definition
// text (empty otherwise).
BOOL RequestAnnotation(const AtNode* pNode);
// A column of the query dialog: its name under the names of its
// expression's ancestors, and the expression's definition text (empty
// without an expression).
BOOL RequestColumnAnnotation(const AtExpr* pExpression, const char* lpszName);

// The path and text RequestAnnotation sends for a node.
void GetAnnotationRequest(const AtNode* pNode, CString& rPath, CString& rText);
void GetColumnAnnotationRequest(const AtExpr* pExpression, const char* lpszName, CString& rPath, CString& rText);

// The process's instance (null before the first request). For tests:
// ResetAnnotationServer drops it, so that the next request binds anew with
// the library given.
AnnotationServer* GetAnnotationServer();
void ResetAnnotationServer(const char* lpszLibrary = ZEL_ANNOTATION_LIBRARY);
