// The Preview page of Report Properties, reached as a user reaches it on
// the virtual X server the test runner starts (scripts/with-xvfb.sh): the
// report window's Edit menu walked by keys to Report Properties, the
// Preview tab, the "drawn from the report" box and the Paste button clicked
// with the mouse, OK. The pasted picture goes with the report's next save
// (Ctrl+S) and is what the file holds and the page shows after the report
// is opened again; a damaged picture on the clipboard is refused with a
// message and the report keeps its own.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ClipboardData.h"
#include "ClipboardFormats.h"
#include "ZelClipboard.h"
#include "ZelService.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/ReportOpen.h"
#include "app/frames/ReportPropertiesCommand.h"
#include "app/frames/tests/OrderLinesReport.h"
#include "app/frames/tests/RealInput.h"
#include "app/frames/tests/SampleWindowProgram.h"
#include "app/frames/tests/WindowTestProgram.h"
#include "app/frames/tests/walk/WalkInput.h"
#include "dialogs/report/ReportPropertiesDialog.h"

namespace {

struct PreviewProgram : SampleWindowProgram {
    PreviewProgram()
        : SampleWindowProgram("preview", "preview.zmr",
                              [](CatFile& catalog, const std::string& path, DWORD dwStamp, std::string& why) {
                                  return WriteOrderLinesReport(catalog, path, dwStamp, why);
                              }) {}
};

// A packed bitmap of n x n pixels of 24 bits, all of one grey.
std::vector<BYTE> GreyDib(int n, BYTE grey) {
    const size_t nRow = (static_cast<size_t>(n) * 3 + 3) / 4 * 4;
    std::vector<BYTE> dib(40 + nRow * static_cast<size_t>(n), grey);
    std::fill(dib.begin(), dib.begin() + 40, 0);
    dib[0] = 40, dib[4] = static_cast<BYTE>(n), dib[8] = static_cast<BYTE>(n), dib[12] = 1, dib[14] = 24;
    return dib;
}

void OfferBitmap(const std::vector<BYTE>& dib) {
    ClipboardData data;
    data.Set(CF_DIB, dib);
    ASSERT_TRUE(ZelService<IZelClipboard>::Get().Put(data));
}

template <typename T>
T* Control(wxWindow& parent, int id) {
    return dynamic_cast<T*>(parent.FindWindow(id));
}

class ReportPreviewWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { WindowTestProgram<PreviewProgram>::Start("the program did not start"); }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        ASSERT_NE(WindowTestProgram<PreviewProgram>::Get(), nullptr);
        ASSERT_FALSE(P().report.empty()) << P().why;
    }
    PreviewProgram& P() { return *WindowTestProgram<PreviewProgram>::Get(); }

    // Edit > Report Properties by keys; the script answers the sheet, shown
    // on the screen, and ends it. False when the menu item was not reached
    // or the sheet never ended.
    bool OpenPropertiesByKeys(ChildFrame& window, const std::function<void(D_Report&)>& script, std::string& why) {
        bool bEnded = false;
        P().runner.handlers["report-properties"] = [&](wxDialog& dialog) {
            auto* pSheet = dynamic_cast<D_Report*>(&dialog);
            const int nAnswer = realinput::RunShown(dialog, [&] {
                if (pSheet != nullptr) script(*pSheet);
            });
            bEnded = true;
            return nAnswer;
        };
        wxMenuBar* pBar = window.GetMenuBar();
        wxMenuItem* pItem = pBar != nullptr ? pBar->FindItem(ID_REPORT_PROPERTIES) : nullptr;
        if (pItem == nullptr) {
            why = "no Report Properties item";
            return false;
        }
        walk::MenuPath path;
        for (size_t n = 0; n < pBar->GetMenuCount(); ++n)
            if (pBar->GetMenu(n) == pItem->GetMenu()) path.nTopMenu = n;
        path.items.push_back(pItem);
        walk::MenuEvents events;
        walk::MenuKeys keys(events, *pBar);
        walk::GiveKeysTo(window);
        walk::Settle(300);
        if (!keys.Reach(path, why)) return false;
        keys.Choose();
        if (!realinput::Pump([&] { return bEnded; }, 30000)) {
            why = "the sheet did not end";
            return false;
        }
        P().runner.handlers.erase("report-properties");
        return true;
    }

    // The Preview tab clicked.
    static bool ShowPreviewTab(D_Report& sheet) {
        auto* pBook = dynamic_cast<wxNotebook*>(sheet.GetBookCtrl());
        return pBook != nullptr && realinput::ClickTab(*pBook, static_cast<int>(pBook->GetPageCount()) - 1) &&
               sheet.GetShownPage() == REPORT_PAGE_IMAGE;
    }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowTestProgram<PreviewProgram>::Ending);

TEST_F(ReportPreviewWindowTest, APastedPictureIsSavedWithTheReportAndADamagedOneIsRefused) {
    ChildFrame* pWindow = P().ReportWindow();
    ASSERT_NE(pWindow, nullptr);
    ASSERT_TRUE(realinput::Pump([&] { return pWindow->View().HasPage(); }, 10000));
    const std::vector<BYTE> picture = GreyDib(16, 0x33);
    OfferBitmap(picture);

    // The sheet opens on a picture drawn from the report; unchecking the
    // box makes it the user's own, and Paste takes the clipboard's.
    bool bTab = false, bDrawnAtFirst = false, bPasteOffered = false;
    std::string why;
    ASSERT_TRUE(OpenPropertiesByKeys(*pWindow,
                                     [&](D_Report& sheet) {
                                         bTab = ShowPreviewTab(sheet);
                                         auto* pDrawn = Control<wxCheckBox>(sheet, ID_REPIMAGE_FROM_REPORT);
                                         auto* pPaste = Control<wxButton>(sheet, ID_REPIMAGE_PASTE);
                                         if (!bTab || pDrawn == nullptr || pPaste == nullptr) return;
                                         bDrawnAtFirst = pDrawn->GetValue() && sheet.Properties().preview.HasPicture();
                                         realinput::Click(*pDrawn);
                                         realinput::Pump([&] { return !pDrawn->GetValue(); });
                                         bPasteOffered = realinput::Pump([&] { return pPaste->IsEnabled(); });
                                         realinput::Click(*pPaste);
                                         realinput::Pump([&] { return sheet.Properties().preview.packedBitmap == picture; });
                                         if (auto* pOk = dynamic_cast<wxButton*>(sheet.FindWindow(wxID_OK)))
                                             realinput::Click(*pOk);
                                     },
                                     why))
        << why;
    EXPECT_TRUE(bTab);
    EXPECT_TRUE(bDrawnAtFirst);
    EXPECT_TRUE(bPasteOffered);
    CZelDoc& doc = pWindow->Document();
    const PreviewPicture* pChosen = doc.GetChosenPreview();
    ASSERT_NE(pChosen, nullptr);
    EXPECT_TRUE(pChosen->IsCustom());
    EXPECT_EQ(pChosen->GetPackedBitmap(), picture);
    EXPECT_TRUE(doc.IsModified());

    // Ctrl+S saves it; the file holds the user's picture.
    walk::GiveKeysTo(*pWindow);
    walk::Settle(200);
    realinput::Key('s', wxMOD_CONTROL);
    ASSERT_TRUE(realinput::Pump([&] { return !doc.IsModified(); }, 10000)) << "Ctrl+S did not save the report";
    PreviewPicture stored;
    ASSERT_TRUE(ReadReportPreviewFromFile(P().report.c_str(), stored));
    EXPECT_TRUE(stored.IsCustom());
    EXPECT_EQ(stored.GetPackedBitmap(), picture);

    // Opened again, the page shows the saved picture as the user's own; a
    // damaged bitmap on the clipboard is refused with a message.
    P().CloseEveryReport();
    pWindow = P().ReportWindow();
    ASSERT_NE(pWindow, nullptr);
    std::vector<BYTE> damaged = GreyDib(16, 0x44);
    damaged[4] = 0xFF, damaged[5] = 0xFF, damaged[6] = 0xFF, damaged[7] = 0x7F;
    OfferBitmap(damaged);
    P().runner.messages.clear();
    bool bCustomShown = false, bKept = false;
    ASSERT_TRUE(OpenPropertiesByKeys(*pWindow,
                                     [&](D_Report& sheet) {
                                         if (!ShowPreviewTab(sheet)) return;
                                         auto* pDrawn = Control<wxCheckBox>(sheet, ID_REPIMAGE_FROM_REPORT);
                                         auto* pPaste = Control<wxButton>(sheet, ID_REPIMAGE_PASTE);
                                         if (pDrawn == nullptr || pPaste == nullptr) return;
                                         bCustomShown = !pDrawn->GetValue() && sheet.Properties().preview.packedBitmap == picture;
                                         realinput::Pump([&] { return pPaste->IsEnabled(); });
                                         realinput::Click(*pPaste);
                                         realinput::Pump([&] { return !P().runner.messages.empty(); });
                                         bKept = sheet.Properties().preview.packedBitmap == picture;
                                         if (auto* pOk = dynamic_cast<wxButton*>(sheet.FindWindow(wxID_OK)))
                                             realinput::Click(*pOk);
                                     },
                                     why))
        << why;
    EXPECT_TRUE(bCustomShown);
    EXPECT_TRUE(bKept);
    ASSERT_FALSE(P().runner.messages.empty());
    EXPECT_EQ(P().runner.messages.front(), ZelGetString(IDS_REPDLG_PREVIEW_DAMAGED));
    ASSERT_NE(pWindow->Document().GetChosenPreview(), nullptr);
    EXPECT_EQ(pWindow->Document().GetChosenPreview()->GetPackedBitmap(), picture);
    ASSERT_TRUE(ReadReportPreviewFromFile(P().report.c_str(), stored));
    EXPECT_EQ(stored.GetPackedBitmap(), picture);
    P().CloseEveryReport();
}

}  // namespace
