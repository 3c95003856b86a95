/*
 * Reads each preference from the store on request, except the base directory, which lives in a
 * static string that PrefSetBaseDirectory fills.
 */
#include "FileLocationPreferences.h"

#include "PrefStore.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <string>

namespace {

constexpr int kDefaultRetryCount = 20;
constexpr int kDefaultRetryDelay = 100;

int ReadInt(UINT nSection, UINT nKey, int nDefault) {
    return PrefReadIntById(nKey, nDefault, nSection);
}

CString& TheBaseDirectory() {
    static CString folder;
    return folder;
}

}  // namespace

CString PrefGetCatalogDirectory() {
    return PrefReadStringById(IDS_KEY_CATALOG_DIRECTORY, "", IDS_SECTION_DIRECTORIES);
}

CString PrefGetBaseDirectory() { return TheBaseDirectory(); }

void PrefSetBaseDirectory(const char* lpszFolder) { TheBaseDirectory() = lpszFolder; }

int PrefGetStorageRetryCount() {
    const int n = ReadInt(IDS_SECTION_OPTIONS, IDS_KEY_STORAGE_RETRY_COUNT, kDefaultRetryCount);
    return n < 0 ? 0 : n;
}

DWORD PrefGetStorageRetryDelay() {
    const int n = ReadInt(IDS_SECTION_OPTIONS, IDS_KEY_STORAGE_RETRY_DELAY, kDefaultRetryDelay);
    // The clamp comes before the cast, since -1 cast straight to DWORD would be a pause of
    // 4294967295 ms.
    return n < 0 ? 0u : static_cast<DWORD>(n);
}
