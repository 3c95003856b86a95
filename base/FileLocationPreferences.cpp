#include "FileLocationPreferences.h"

#include "ZelProfile.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <string>

namespace {

constexpr int kDefaultRetryCount = 20;
constexpr int kDefaultRetryDelay = 100;

int ReadInt(UINT nSection, UINT nKey, int nDefault) {
    return ZelProfileReadInt(ZelGetProductIniPath().c_str(), ZelGetString(nSection), ZelGetString(nKey), nDefault);
}

CString& TheBaseDirectory() {
    static CString folder;
    return folder;
}

}  // namespace

CString PrefGetCatalogDirectory() {
    return CString(ZelProfileReadString(ZelGetProductIniPath().c_str(), ZelGetString(IDS_SECTION_DIRECTORIES),
                                        ZelGetString(IDS_KEY_CATALOG_DIRECTORY)));
}

CString PrefGetBaseDirectory() { return TheBaseDirectory(); }

void PrefSetBaseDirectory(const char* lpszFolder) { TheBaseDirectory() = lpszFolder; }

int PrefGetStorageRetryCount() {
    const int n = ReadInt(IDS_SECTION_OPTIONS, IDS_KEY_STORAGE_RETRY_COUNT, kDefaultRetryCount);
    return n < 0 ? 0 : n;
}

DWORD PrefGetStorageRetryDelay() {
    const int n = ReadInt(IDS_SECTION_OPTIONS, IDS_KEY_STORAGE_RETRY_DELAY, kDefaultRetryDelay);
    return n < 0 ? 0u : static_cast<DWORD>(n);
}
