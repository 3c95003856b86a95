/*
 * Carries a catalog's summary through its life: a holder is created with its edit clock running,
 * filled from a storage, a header record or the current user, stamped and written on save, and
 * deleted by the caller. Apart from creation, a null holder is tolerated throughout and gives
 * FALSE, an empty string or no action. Nothing is kept between calls except what the holder itself
 * stores.
 */
#include "CatFileSummary.h"

#include "CatFileHeader.h"

#include "SummaryHolders.h"


CatalogSummary* CatFileNewSummary() {
    auto* pSummary = new CatalogSummary();
    pSummary->StartEditTimeCount();
    return pSummary;
}

void CatFileDeleteSummary(CatalogSummary* pSummary) { delete pSummary; }

BOOL CatFileReadSummary(CatalogSummary* pSummary, IStorage* pStorage) {
    return pSummary != nullptr && pStorage != nullptr && pSummary->ReadFromStorage(pStorage);
}

BOOL CatFileSummaryIsReadOk(CatalogSummary* pSummary) { return pSummary != nullptr && pSummary->IsReadOk(); }

void CatFileSummaryFromHeader(CatalogSummary* pSummary, const CatFileHeader& header) {
    if (pSummary == nullptr) return;
    CatalogHeaderValues values;
    values.writerVersion = header.GetVersionText();
    values.formatVersion = header.GetVersion();
    values.created = header.GetCreateTime();
    values.modified = header.GetModificationTime();
    values.updated = header.GetUpdateTime();
    pSummary->SetFromHeader(values);
}

void CatFileSummaryOnCreate(CatalogSummary* pSummary) {
    if (pSummary == nullptr) return;
    pSummary->SetAuthorFromUser();
    pSummary->SetCompanyFromUser();
    pSummary->RecordCreateDate();
    pSummary->SetNumPages(0);
    pSummary->SetAppnameFromApplication();
}

// The stamps go into the holder first and WriteToStorage comes last, so the property sets contain
// this save's revision, author and edit time. Versions and times are copied from the header, which
// must therefore be up to date before the call.
BOOL CatFileWriteSummary(CatalogSummary* pSummary, const CatFileHeader& header, IStorage* pStorage) {
    if (pSummary == nullptr || pStorage == nullptr) return FALSE;
    pSummary->SetAppVersion(header.GetVersionText());
    pSummary->SetCatalogVersion(header.GetVersion());
    pSummary->SetModifiedTime(header.GetModificationTime());
    pSummary->SetUpdatedTime(header.GetUpdateTime());
    pSummary->RecordSaveDate();
    pSummary->IncrRevNum();
    pSummary->SetLastAuthorFromUser();
    pSummary->AddCountToEditTime();
    return pSummary->WriteToStorage(pStorage);
}

// On FALSE both output parameters keep their old values, so callers must test the result. A
// missing version text comes back as an empty string.
BOOL CatFileSummaryVersions(CatalogSummary* pSummary, WORD& wVersion, CString& rVersionText) {
    if (pSummary == nullptr || !pSummary->IsReadOk()) return FALSE;
    wVersion = static_cast<WORD>(pSummary->GetCatalogVersion());
    const char* lpszText = pSummary->GetAppVersion();
    rVersionText = lpszText != nullptr ? lpszText : "";
    return TRUE;
}

CString CatFileSummaryLastSavedAs(CatalogSummary* pSummary) {
    if (pSummary == nullptr) return CString();
    const char* lpszPath = pSummary->GetLastSavedAsPath();
    return CString(lpszPath != nullptr ? lpszPath : "");
}

