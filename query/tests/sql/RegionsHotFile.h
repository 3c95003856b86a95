// A local data file for tests that list or read hotfiles: the sample's
// regions (code and name, by code) as a query over the catalog read them,
// kept at the path. The file is the test's; nothing removes it.
#pragma once

#include <string>

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "SampleQueryFixture.h"
#include "catalog/catfile/CatFile.h"
#include "query/snapshot/AtLocalSnapShotTable.h"

namespace sqlq {

// False with the reason when the query did not run or the file was not
// written.
inline bool WriteRegionsHotFile(CatFile& catalog, const std::string& path, std::string& why) {
    AtPowerQuery source;
    source.SetOptionB(1);
    AtQCol* pCode = AddCatalogColumn(catalog, source, "Regions", "Region Code");
    AddCatalogColumn(catalog, source, "Regions", "Region Name");
    source.SetColumnSort(pCode, 1, 1);
    source.SetDataSourceKind(1, FALSE);
    if (!source.Execute(FALSE, TRUE)) {
        why = "the regions' query did not run";
        return false;
    }
    AtLocalSnapShotTable file(path.c_str(), nullptr, "");
    file.KeepFile();
    if (!file.WriteSnapshot(nullptr, "Regions", &source, nullptr, FALSE, nullptr, 0, -1, TRUE)) {
        why = "the hotfile " + path + " was not written";
        return false;
    }
    return true;
}

}  // namespace sqlq
