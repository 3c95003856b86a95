// An annotation service for the tests. Built twice: with its own interface
// (ANNOTATION_TEST_CUSTOM) and in its automation form only. It remembers the
// last request; a request for the path "\Fail" is refused.
#include "catalog/report/AnnotationPlugin.h"

#include <cstring>
#include <string>

namespace {

// Kept for the whole library and not in the service object, so a test can read the last request
// through the exported functions without holding the object.
std::string g_last;
int g_nCalls = 0;

// Counts and remembers the request before deciding on the answer, so a refused one is recorded
// too. A null text for "\Sales" gives "\Sales|(null)". The answer is 0 for accepted and -1 for
// refused.
long Record(const char* lpszPath, const char* lpszText) {
    ++g_nCalls;
    g_last = std::string(lpszPath != nullptr ? lpszPath : "(null)") + "|" + (lpszText != nullptr ? lpszText : "(null)");
    return lpszPath != nullptr && std::strcmp(lpszPath, "\\Fail") == 0 ? -1 : 0;
}

#ifdef ANNOTATION_TEST_CUSTOM
class Annotate final : public IZelAnnotate {
public:
    long AnnotateRequest(const char* lpszPath, const char* lpszText) override { return Record(lpszPath, lpszText); }
    // The object was made with new by the export below and deletes itself here, so its holder must
    // not touch it afterwards.
    void Release() override { delete this; }
};
#else
constexpr long kRequestId = 7;
class Dispatch final : public IZelAnnotateDispatch {
public:
    // The caller first turns the name into a number here and then passes that number to Invoke,
    // which accepts no other.
    long GetIDsOfNames(const char* lpszName, long& rDispId, DWORD) override {
        if (std::strcmp(lpszName, "AnnotateRequest") != 0) return -1;
        rDispId = kRequestId;
        return 0;
    }
    long Invoke(long nDispId, DWORD, const char* const* ppArgs, int nArgs) override {
        if (nDispId != kRequestId || nArgs != 2) return -1;
        // Automation passes arguments last one first: the text is at 0 and the path at 1.
        return Record(ppArgs[1], ppArgs[0]);
    }
    void Release() override { delete this; }
};
#endif

}  // namespace

extern "C" {

#ifdef ANNOTATION_TEST_CUSTOM
// The C name and the default visibility let dlsym find the function, even in a build that hides
// symbols by default.
__attribute__((visibility("default"))) long ZelAnnotationCreateInstance(const char* lpszClsid, const char* lpszIid,
                                                                        IZelAnnotate** ppObject) {
    if (std::strcmp(lpszClsid, ZEL_ANNOTATION_CLSID) != 0 || std::strcmp(lpszIid, ZEL_ANNOTATION_IID) != 0) return -1;
    *ppObject = new Annotate;
    return 0;
}
#else
// The class is registered for automation only: the custom interface is
// refused.
__attribute__((visibility("default"))) long ZelAnnotationCreateInstance(const char*, const char*, IZelAnnotate** ppObject) {
    *ppObject = nullptr;
    // The refusal leads a client to ask for the automation form through the function below.
    return -1;
}
__attribute__((visibility("default"))) long ZelAnnotationCreateDispatch(const char* lpszProgId,
                                                                        IZelAnnotateDispatch** ppObject) {
    if (std::strcmp(lpszProgId, ZEL_ANNOTATION_PROGID) != 0) return -1;
    *ppObject = new Dispatch;
    return 0;
}
#endif

// The pointer goes into the stored string and holds only until the next request is recorded.
__attribute__((visibility("default"))) const char* AnnotationTestLastRequest() { return g_last.c_str(); }
__attribute__((visibility("default"))) int AnnotationTestCallCount() { return g_nCalls; }
}
