// The HTML of the crosstab column-title band: one table row per title
// level, each title a cell spanning the rows it reaches down over and the
// leaf columns under it, so that the grid's data rows (one cell per
// column) line up under their leaves.
#include "output/instances/InXListFr.h"

#include "output/instances/HtmlOutput.h"
#include "output/instances/HtmlText.h"
#include "output/instances/InTextFr.h"

#include "layout/model/AtXColTitles.h"
#include "layout/model/AtXTitle.h"

#include <vector>

bool InXTitleFr::AppendHtmlSpan(std::string& out) {
    bool bWrote = false;
    if (m_nRowSpan >= 2) {
        out += " rowspan=";
        AppendDecimal(out, m_nRowSpan);
        bWrote = true;
    }
    if (m_nColumnSpan >= 2) {
        out += " colspan=";
        AppendDecimal(out, m_nColumnSpan);
        bWrote = true;
    }
    return bWrote;
}

void InXColumnTitles::WriteHtmlCell(IHtmlOutput& writer) {
    std::ostream& out = writer.GetStream();
    auto* pBand = dynamic_cast<AtXColumnTitles*>(GetLayoutObject());
    const int nLevels = pBand != nullptr ? pBand->GetMaxLevel() : 0;
    for (int nLevel = 1; nLevel <= nLevels; ++nLevel) {
        out << "<tr>\n";
        std::vector<InRepObj*> titles;
        CollectLevel(nLevel, titles);
        for (InRepObj* pInstance : titles) {
            if (auto* pCell = dynamic_cast<InXTitleFr*>(pInstance)) {
                auto& title = static_cast<AtXTitleFr&>(*pCell->GetLayoutObject());
                pCell->SetSpans(title.GetLevelSpan(), title.GetLeafCount());
            }
            pInstance->WriteHtmlCell(writer);
        }
        out << "</tr>\n";
        CheckHtmlStream(out);
    }
}
