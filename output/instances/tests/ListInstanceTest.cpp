// List instances without a database: the keep rules at the end of a page,
// a list that holds only its header object, and a column-title band that
// belongs to no list.
#include "output/instances/InListFr.h"
#include "output/instances/InListFrLayout.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/InTextFrTestSupport.h"

#include "layout/model/AtColTitles.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRect.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/ReportLayoutServices.h"
#include "layout/model/TextFrameServices.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"

#include "GdiDC.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class ListServices : public ReportLayoutServices {
public:
    ListServices() : m_scope(this) {}
    const AtBorder& GetDefaultFormBorder() override { return border; }
    const AtPattrn& GetDefaultFormPattern() override { return pattern; }
    const AtBorder& GetDefaultListBorder() override { return border; }
    const AtPattrn& GetDefaultListPattern() override { return pattern; }
    AtBorder border;
    AtPattrn pattern;

private:
    ReportLayoutServicesScope m_scope;
};

class ListInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallInstanceServices();
        m_pDC = CDC::CreateScreenInformation();
    }
    std::unique_ptr<InListFr> NewInstance() {
        return std::make_unique<InListFr>(m_pDC.get(), &m_list, POINT{0, 0}, 0, nullptr);
    }
    // Bands of the kinds named by the letters: H header, R row, F footer.
    void Fill(InListFr& instance, const std::string& kinds) {
        int y = 0;
        for (char c : kinds) {
            if (c == 'R')
                instance.AddBand(new RowInst(static_cast<DWORD>(y), y, 0));
            else
                instance.AddBand(new HFInst(nullptr, y, c == 'H' ? 1 : 0, 1, 0));
            y += 10;
        }
    }
    static std::string Kinds(const InListFr& instance) {
        std::string kinds;
        for (size_t n = 0; n < instance.GetBandCount(); ++n) {
            const ListInst* pBand = instance.GetBand(n);
            kinds += pBand->IsRow() ? 'R' : static_cast<const HFInst*>(pBand)->IsHeader() ? 'H' : 'F';
        }
        return kinds;
    }

    ListServices m_services;
    insttest::DrawingTextServices m_text;
    std::unique_ptr<CDC> m_pDC;
    AtListFr m_list{SIZE{1000, 800}};
};

TEST_F(ListInstanceTest, KeepRulesMoveBandsToTheNextPage) {
    struct Case {
        const char* page;
        const char* afterKeepWithNext;
        const char* afterKeepTogether;  // a footer did not fit after the page
    };
    const Case cases[] = {
        {"HRRHH", "HRR", "HRR"},   // headers go together
        {"HRR", "HRR", "HR"},      // row after a row: the last row goes
        {"HRRF", "HRRF", "HR"},    // row then footer: both go
        {"HRFF", "HRFF", "H"},     // footers after a row: the row goes with them
        {"HRFR", "HRFR", "HRF"},   // footer then row: the row goes
        {"HH", "HH", "HH"},        // never the whole page
        {"R", "R", "R"},
    };
    for (const Case& c : cases) {
        auto pWithNext = NewInstance();
        Fill(*pWithNext, c.page);
        pWithNext->DropTrailingHeaders();
        EXPECT_EQ(Kinds(*pWithNext), c.afterKeepWithNext) << c.page;
        auto pTogether = NewInstance();
        Fill(*pTogether, c.page);
        pTogether->DropOrphanBands();
        EXPECT_EQ(Kinds(*pTogether), c.afterKeepTogether) << c.page;
    }
}

TEST_F(ListInstanceTest, AListWithoutColumnsBandsOrFooterHoldsOnlyItsHeader) {
    m_list.CreateHeaderBand();
    m_list.GetHeaderObject()->AddChild(new AtRect, SIZE{0, 0});
    std::unique_ptr<InRepObj> pInstance(m_list.FormatListInstance(m_pDC.get(), POINT{0, 0}, 0, nullptr, 0, nullptr));
    auto* pList = dynamic_cast<InListFr*>(pInstance.get());
    ASSERT_NE(pList, nullptr);
    ASSERT_NE(pList->GetHeaderBand(), nullptr);
    EXPECT_EQ(pList->GetHeaderBand()->GetLayoutObject(), m_list.GetHeaderObject());
    EXPECT_EQ(pList->GetTitleBand(), nullptr);
    EXPECT_EQ(pList->GetBandCount(), 0u);
}

TEST_F(ListInstanceTest, ATitleBandOutsideAListGivesNoInstanceAndDropsItsTitles) {
    AtFormFr form(SIZE{500, 500});
    auto* pBand = new AtColumnTitles(TRUE);
    form.AddChild(pBand, SIZE{0, 0});
    // A column of the list lends the band a title (not the list's band).
    AtDetail* pColumn = m_list.AddColumn(new AtRect, nullptr);
    m_list.GetTitleBand()->SyncWithColumns(m_list, 0, 0);
    ASSERT_EQ(m_list.GetTitleBand()->GetTitles().GetCount(), 1);
    (void)pColumn;
    DWORD dwRow = 0;
    EXPECT_EQ(pBand->CreateInstance(m_pDC.get(), SIZE{0, 0}, &dwRow, nullptr, 0, 0), nullptr);
    EXPECT_TRUE(pBand->GetTitles().IsEmpty());
}

TEST_F(ListInstanceTest, AColumnSizedToItsContentWidensToItsOneLineTitle) {
    auto* pText = new AtTextFr(SIZE{10, 40}, CString("x"));
    pText->SetFont(m_text.font);
    AtDetail* pColumn = m_list.AddColumn(pText, nullptr);
    pText->SetHorizontalMode(SIZE_MODE_CONTENT);
    pText->SetWidthOnly(10);
    pColumn->SetNameAndFixed("A rather long column title", TRUE);
    m_list.PrepareForPage(m_pDC.get(), 0, 0);
    AtTitleFr* pTitle = m_list.GetTitleBand()->FindTitleEntry(pColumn);
    ASSERT_NE(pTitle, nullptr);
    SIZE extent{0, 0};
    pTitle->GetExtent(m_pDC.get(), 0, TRUE, FALSE, extent);
    EXPECT_GT(extent.cx, 10);
    EXPECT_EQ(pText->GetWidth(), extent.cx);
    // A next page down keeps the width as it is.
    pText->SetWidthOnly(10);
    m_list.PrepareForPage(m_pDC.get(), 1, 0);
    EXPECT_EQ(pText->GetWidth(), 10);
}

}  // namespace
