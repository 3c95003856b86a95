#include "InstalledTemplateFiles.h"

#include "GdiDC.h"
#include "InstalledTemplates.h"
#include "PreviewPicture.h"
#include "ReportFile.h"
#include "ReportFileHeader.h"
#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "output/instances/InRepObj.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Tenths of a millimetre: the page header's height and its title line.
constexpr int kHeaderHeight = 150;
constexpr int kTitleTop = 40;
constexpr int kTitleHeight = 70;

// A view that shows the frames' outlines, for the preview picture.
class OutlinedFrames : public IReportViewState {
public:
    BOOL IsShowingGuides() override { return TRUE; }
    BOOL IsPrinting() override { return FALSE; }
};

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
    // The picture of its first page that the template sheet shows, drawn as
    // a report's own is when it is saved (page mode: with its margins), its
    // frames outlined and named as the report window shows them with frame
    // outlines on: a template holds no text or data that would show.
    PreviewPicture preview;
    {
        OutlinedFrames outlined;
        pReport->SetView(&outlined);
        struct Detach {
            AtRepFr* pReport;
            ~Detach() { pReport->SetView(nullptr); }
        } detach{pReport};
        std::unique_ptr<CDC> pDC = CDC::CreateImage(800, 800);
        std::unique_ptr<InRepObj> pPage(pReport->FormatPage(pDC.get(), 0, 0, nullptr));
        if (pPage == nullptr) {
            why = "the first page of the template " + path.string() + " could not be laid out";
            return false;
        }
        const int nLeft = pReport->GetMargin(MARGIN_LEFT);
        const int nTop = pReport->GetMargin(MARGIN_TOP);
        const SIZE page = pPage->GetSize();
        // The screen's pixels per centimetre (96 dots per inch).
        constexpr int nPixelsPerCm = 96 * 10 / 254;
        InRepObj* pDrawn = pPage.get();
        if (!RenderPreviewPicture(preview, page.cx + nLeft + pReport->GetMargin(MARGIN_RIGHT),
                                  page.cy + nTop + pReport->GetMargin(MARGIN_BOTTOM), nLeft, nTop, nPixelsPerCm,
                                  nPixelsPerCm, [pDrawn](CDC& dc) { pDrawn->Draw(&dc); })) {
            why = "the preview picture of the template " + path.string() + " could not be drawn";
            return false;
        }
    }
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (WriteReportFile(path.c_str(), header, contents, &preview) == REPORT_FILE_OK) return true;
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
