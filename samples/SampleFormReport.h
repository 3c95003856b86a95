// A grouped form report over the sample catalog: one form per region (its
// name at the top) with a form per product line of the region inside it,
// the regions and lines in alphabetical order, on a short sheet. The report
// frame owns its query, which still has to run. The windows' tests and the
// report documents' tests page through it.
#pragma once

#include "catalog/catfile/CatFile.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtRepFr.h"

#include <memory>
#include <string>

struct SampleFormReport {
    std::unique_ptr<AtRepFr> pReport;
    AtFormFr* pRegionForm = nullptr;  // in the body, one instance per region
    AtFormFr* pLineForm = nullptr;    // in the region's form, one per row
};

// FALSE with the reason when an item of the catalog is missing.
bool BuildSampleFormReport(CatFile& catalog, SampleFormReport& out, std::string& why);
