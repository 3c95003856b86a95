#include "InstalledTemplateFiles.h"

#include "InstalledTemplates.h"
#include "ReportFile.h"
#include "ReportFileHeader.h"
#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Tenths of a millimetre: the page header's height and its title line.
constexpr int kHeaderHeight = 150;
constexpr int kTitleTop = 40;
constexpr int kTitleHeight = 70;

// One template: the title frame in the page header and the data list
// across the body, the page's size its paper's (turned for a crosstab).
bool WriteTemplate(const fs::path& path, TemplatePaper paper, bool bCrosstab, std::string& why) {
    int nWidth = 0, nHeight = 0;
    TemplatePaperSize(paper, nWidth, nHeight);
    if (bCrosstab) std::swap(nWidth, nHeight);
    ReportFileContents contents;
    auto* pReport = new AtRepFr(AtRepFr::NewReport{});
    contents.pReport = pReport;
    pReport->SetPageSize(SIZE{nWidth, nHeight});
    const int nBodyWidth = pReport->GetSize().cx;
    pReport->GetHeaderFrame()->SetSize(SIZE{nBodyWidth, kHeaderHeight});
    auto* pTitle = new AtTextFr(SIZE{nBodyWidth, kTitleHeight}, CString());
    pTitle->SetName(ZelGetString(IDS_TITLE_FRAME_NAME));
    pReport->GetHeaderFrame()->AddChild(pTitle, SIZE{0, kTitleTop});
    const int nBodyHeight = pReport->GetSize().cy - kHeaderHeight;
    pReport->GetBodyFrame()->SetSize(SIZE{nBodyWidth, nBodyHeight});
    auto* pList = new AtListFr(SIZE{nBodyWidth, nBodyHeight});
    // As large as the body on any page the report is given later.
    pList->SetHorizontalMode(SIZE_MODE_PARENT);
    pList->SetVerticalMode(SIZE_MODE_PARENT);
    if (bCrosstab) pList->SetName(ZelGetString(IDS_CROSSTAB_FRAME_NAME));
    pReport->GetBodyFrame()->AddChild(pList, SIZE{0, 0});
    pReport->SetDataFrame(pList);

    ReportFileHeader header;
    header.SetVersionText(ZelGetFileSignatureText());
    header.wTemplate = 1;
    header.wScreenReport = 0;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (WriteReportFile(path.c_str(), header, contents) == REPORT_FILE_OK) return true;
    why = "the template " + path.string() + " could not be written";
    return false;
}

}  // namespace

bool WriteInstalledTemplates(const std::string& folder, std::string& why) {
    const std::string extension = std::string(".") + ZelGetString(IDS_TEMPLATE_EXTENSION);
    for (TemplatePaper paper : {TemplatePaper::Letter, TemplatePaper::A4}) {
        const fs::path group = fs::path(folder) / TemplatePaperFolderName(paper) / kInstalledTemplateGroup;
        if (!WriteTemplate(group / (std::string(kInstalledListTemplate) + extension), paper, false, why) ||
            !WriteTemplate(group / (std::string(kInstalledCrosstabTemplate) + extension), paper, true, why))
            return false;
    }
    return true;
}
