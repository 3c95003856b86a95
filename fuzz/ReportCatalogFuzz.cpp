// libFuzzer target for a report file opened with its catalog, as a user
// opens one: any byte string is written as a report file beside the sample
// catalog (open through the catalog session, its database connected), opened
// quietly with its catalog located, its prompt answered, its query run, and
// the report published as PDF, spreadsheet and HTML and its rows exported
// through the delimited-text filter. A damaged report must be refused or
// open as what it holds, never as an empty report, and end without a
// crash, a leak or an over-read; a part of the format not read yet raises
// the not-built error, which is no fault of the input. The seed corpus is
// the sample report and damaged copies of it
// (app_damaged_report_tests --gtest_filter=*ReportCatalogSeedCorpus*).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "NotBuilt.h"
#include "ReportFileRun.h"
#include "SampleReportFuzzSetting.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)FuzzSampleSetting();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SampleReportSetting& setting = FuzzSampleSetting();
    std::string why;
    if (!setting.KeepCatalogOpen(why)) std::abort();
    const std::string path = FuzzSampleFolder() + "/fuzz-report.zmr";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        const ReportFileRun run = RunReportFile(path, setting.Session(), FuzzSampleFolder(), {"2021"});
        // A file that opens holds a report: damage never reads as an empty one.
        if (run.opened && !run.hasReport) std::abort();
    } catch (const ZelNotBuiltException&) {
    }
    return 0;
}
