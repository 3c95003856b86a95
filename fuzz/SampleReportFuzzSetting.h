// What the fuzz targets that work on a report share: the sample report
// setting (the SQLite sample database, its catalog open through a catalog
// session, the sample report saved beside it) made once per process in a
// folder of its own, with the product's services installed as the program
// installs them and every message box answered by its default button.
#pragma once

#include <memory>
#include <string>

class CZelDoc;
class SampleReportSetting;

// Made at the first call; the process ends when it cannot be made.
SampleReportSetting& FuzzSampleSetting();
// The folder the setting lives in (outputs of runs go there too).
const std::string& FuzzSampleFolder();
// The sample report opened as a document with its catalog, which is opened
// again first when an earlier input closed it or put another in its place.
std::unique_ptr<CZelDoc> OpenFuzzSampleReport();
