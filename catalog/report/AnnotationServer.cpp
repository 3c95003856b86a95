#include "AnnotationServer.h"

#include "AnnotationPlugin.h"
#include "AtExpr.h"
#include "AtNode.h"
#include "EnvHelpers.h"

#include <memory>
#include <sys/stat.h>

namespace {

// Locales of the automation calls: system default for the name lookup,
// user default for the call.
constexpr DWORD kSystemDefaultLocale = 0x800;
constexpr DWORD kUserDefaultLocale = 0x400;
constexpr const char* kRequestMethod = "AnnotateRequest";

// A service that is not installed is the normal case: look before loading,
// so that its absence shows no load-failure message.
BOOL IsInstalled(const char* lpszLibrary) {
    for (const std::string& path : CDynamicDll::CandidatePaths(CString(lpszLibrary))) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return TRUE;
    }
    return FALSE;
}

std::unique_ptr<AnnotationServer>& Instance() {
    static std::unique_ptr<AnnotationServer> s_pInstance;
    return s_pInstance;
}
CString& InstanceLibrary() {
    static CString s_library(ZEL_ANNOTATION_LIBRARY);
    return s_library;
}

// Puts the name text of every ancestor of the node, each followed by a
// backslash, in front of the path.
void PrependAncestors(const AtNode* pParent, CString& rPath) {
    // Folder trees are shallow; the bound only guards against a damaged
    // parent chain.
    for (int nDepth = 0; pParent != nullptr && nDepth < 4096; ++nDepth) {
        rPath = CString(pParent->GetNameText()) + "\\" + rPath;
        pParent = pParent->GetParent();
    }
}

}  // namespace

void* AnnotationServer::Library::Entry(const char* lpszName) {
    void* pEntry = nullptr;
    return ResolveEntry(pEntry, lpszName);
}

AnnotationServer::AnnotationServer(const char* lpszLibrary) : m_library(lpszLibrary) {
    if (!IsInstalled(lpszLibrary)) return;
    // The service's own interface first.
    if (auto pfnCreate = reinterpret_cast<ZelAnnotationCreateInstanceFn>(m_library.Entry(ZEL_ANNOTATION_CREATE_INSTANCE))) {
        IZelAnnotate* pObject = nullptr;
        if (pfnCreate(ZEL_ANNOTATION_CLSID, ZEL_ANNOTATION_IID, &pObject) == 0 && pObject != nullptr) {
            m_pAnnotate = pObject;
            return;
        }
        if (pObject != nullptr) pObject->Release();
    }
    // Else its automation form, the method found by name.
    if (auto pfnDispatch = reinterpret_cast<ZelAnnotationCreateDispatchFn>(m_library.Entry(ZEL_ANNOTATION_CREATE_DISPATCH))) {
        IZelAnnotateDispatch* pObject = nullptr;
        if (pfnDispatch(ZEL_ANNOTATION_PROGID, &pObject) == 0 && pObject != nullptr) {
            long nId = 0;
            if (pObject->GetIDsOfNames(kRequestMethod, nId, kSystemDefaultLocale) == 0) {
                m_pDispatch = pObject;
                m_nRequestId = nId;
                return;
            }
        }
        if (pObject != nullptr) pObject->Release();
    }
    // Absent: nothing bound; the library is not needed.
    m_library.Unload();
}

AnnotationServer::~AnnotationServer() {
    if (m_pAnnotate != nullptr) m_pAnnotate->Release();
    if (m_pDispatch != nullptr) m_pDispatch->Release();
    m_pAnnotate = nullptr;
    m_pDispatch = nullptr;
    m_library.Unload();
}

BOOL AnnotationServer::Send(const char* lpszPath, const char* lpszText) {
    if (m_pAnnotate != nullptr) {
        ZelWaitCursorScope wait;
        return m_pAnnotate->AnnotateRequest(lpszPath, lpszText) >= 0;
    }
    if (m_pDispatch != nullptr) {
        ZelWaitCursorScope wait;
        // Positional arguments go last one first, so the method sees
        // (path, text).
        const char* args[2] = {lpszText, lpszPath};
        return m_pDispatch->Invoke(m_nRequestId, kUserDefaultLocale, args, 2) == 0;
    }
    return FALSE;
}

AnnotationServer* GetAnnotationServer() { return Instance().get(); }

void ResetAnnotationServer(const char* lpszLibrary) {
    Instance().reset();
    InstanceLibrary() = lpszLibrary != nullptr ? lpszLibrary : ZEL_ANNOTATION_LIBRARY;
}

BOOL SendAnnotationRequest(const char* lpszPath, const char* lpszText) {
    if (!Instance()) Instance() = std::make_unique<AnnotationServer>(InstanceLibrary());
    return Instance()->Send(lpszPath, lpszText);
}

void GetAnnotationRequest(const AtNode* pNode, CString& rPath, CString& rText) {
    rPath.Empty();
    rText.Empty();
    if (pNode == nullptr) return;
    rPath = pNode->GetNameText();
    PrependAncestors(pNode->GetParent(), rPath);
    if (const auto* pExpr = dynamic_cast<const AtExpr*>(pNode)) pExpr->GetDefinitionText(rText);
}

void GetColumnAnnotationRequest(const AtExpr* pExpression, const char* lpszName, CString& rPath, CString& rText) {
    rPath = lpszName;
    rText.Empty();
    if (pExpression == nullptr) return;
    PrependAncestors(pExpression->GetParent(), rPath);
    pExpression->GetDefinitionText(rText);
}

BOOL RequestAnnotation(const AtNode* pNode) {
    if (pNode == nullptr) return FALSE;
    CString path, text;
    GetAnnotationRequest(pNode, path, text);
    return SendAnnotationRequest(path, text);
}

BOOL RequestColumnAnnotation(const AtExpr* pExpression, const char* lpszName) {
    CString path, text;
    GetColumnAnnotationRequest(pExpression, lpszName, path, text);
    return SendAnnotationRequest(path, text);
}
