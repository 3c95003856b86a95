// The HTML of list instances: one table for the list's own border and
// background, holding the grid's table, whose rows are the header band,
// the column titles and the bands (rows and group bands).
#include "output/instances/InListFr.h"

#include "output/instances/HtmlOutput.h"
#include "output/instances/InFixedFr.h"
#include "output/instances/PropertyHtml.h"

#include "layout/model/AtDetail.h"
#include "layout/model/AtListFr.h"
#include "layout/model/ReportRoot.h"
#include "layout/props/AtAlign.h"

#include <algorithm>

namespace {

// The opening of a cell across the fitting columns: all of them, or the
// whole width when none fits.
void WriteSpanningCell(std::ostream& out, size_t nFitting) {
    if (nFitting == 0)
        out << "<td width=\"100%\">\n";
    else
        out << "<td colspan=" << nFitting << ">\n";
}

// Callers pass a count above zero, so a row without a gap gets no filler cell; the nbsp gives the
// cell some content.
void WriteEmptyCells(std::ostream& out, int nColumns) {
    out << "<td colspan=" << nColumns << ">&nbsp;</td>\n";
}

}  // namespace

// The outer table tag stays open while border, width and background add their attributes, so those
// calls must come before the closing bracket is written. The bands then go into the inner table in
// the order header, titles, m_bands, and both tables are closed together at the end.
void InListFr::WriteHtml(IHtmlOutput& writer) {
    writer.WriteBeginComment(*this);
    std::ostream& out = writer.GetStream();
    out << "<table cellspacing=0 cellpadding=0";
    WriteHtmlBorder(out);
    WriteHtmlWidth(out);
    WriteHtmlBackground(out);
    out << ">\n";

    out << "<tr><td><table cellspacing=0 cellpadding=0";
    AtListFr& list = GetListFrame();
    BOOL bFrame = FALSE, bGroup = FALSE, bColumn = FALSE, bRow = FALSE;
    list.GetGridFlags(bFrame, bGroup, bColumn, bRow);
    // With no grid flag set, the inner table gets no line attributes. Otherwise rules depends on
    // the flags: rows alone gives rules=rows, group alone gives rules=none, columns alone gives
    // rules=cols, and columns with rows or groups writes no rules attribute.
    if (bFrame || bGroup || bColumn || bRow) {
        WriteHtmlLine(out, list.GetGridLine());
        if (!bFrame) out << " frame=void";
        if (!bColumn)
            out << " rules=" << (bRow ? "rows" : "none");
        else if (!bRow && !bGroup)
            out << " rules=cols";
    }
    out << ">\n";

    if (m_pHeader != nullptr) {
        std::vector<AtDetail*> fitting;
        // The header is one cell, so it has to span as many columns as fit to cover the cells of
        // the rows below it.
        CollectFittingColumns(fitting);
        out << "<tr>";
        WriteSpanningCell(out, fitting.size());
        m_pHeader->WriteHtml(writer);
        out << "</td></tr>\n";
    }
    if (m_pTitles != nullptr) m_pTitles->WriteHtmlCell(writer);
    for (const auto& pBand : m_bands) pBand->WriteHtml(writer, *this);

    out << "</table></td></tr>\n</table>\n";
    CheckHtmlStream(out);
    writer.WriteEndComment(*this);
}

void InColumnTitles::WriteHtmlCell(IHtmlOutput& writer) {
    std::ostream& out = writer.GetStream();
    out << "<tr>\n";
    for (int i = 0; i < GetChildCount(); ++i) GetChild(i)->WriteHtmlCell(writer);
    out << "</tr>\n";
    CheckHtmlStream(out);
}

void RowInst::WriteHtml(IHtmlOutput& writer, InListFr&) {
    writer.WriteComment("List Frame Row");
    std::ostream& out = writer.GetStream();
    out << "<tr valign=\"top\">\n";
    for (InRepObj* pCell : m_cells) pCell->WriteHtmlCell(writer);
    out << "</tr>\n";
    CheckHtmlStream(out);
}

// Aligned children get a cell under the column they are anchored to, in as many rows as the
// columns need; the others share one last row that spans the table. The vectors only borrow the
// children.
void HFInst::WriteHtml(IHtmlOutput& writer, InListFr& list) {
    auto* pBand = dynamic_cast<InFixedFr*>(m_pBand);
    if (pBand == nullptr) return;  // a placeholder
    std::vector<InRepObj*> aligned;
    std::vector<InRepObj*> others;
    pBand->SplitByAlignMode(aligned, others);
    std::vector<AtDetail*> fitting;
    list.CollectFittingColumns(fitting);
    std::ostream& out = writer.GetStream();

    // One row for each child anchored to a column that the row before took.
    while (!aligned.empty()) {
        writer.WriteComment("List Frame Header/Footer Aligned Objects");
        out << "<tr valign=\"top\"";
        pBand->WriteHtmlBackground(out);
        out << ">\n";
        // Counts the columns passed since the last placed cell, so that a run of them becomes one
        // spanning cell. With four fitting columns and one object under the third, the row is a
        // colspan of 2, the object, then a colspan of 1.
        int nEmpty = 0;
        for (AtDetail* pColumn : fitting) {
            auto best = aligned.end();
            for (auto it = aligned.begin(); it != aligned.end(); ++it) {
                AtRepObj* pObject = (*it)->GetLayoutObject();
                if (pObject->GetAlign().GetReferenceObject() != pColumn->GetBody()) continue;
                // Among children anchored to the same column the leftmost goes first; at equal x
                // the earlier one in the vector stays. The rest wait for a later row.
                if (best == aligned.end() || (*it)->GetPosition().x < (*best)->GetPosition().x) best = it;
            }
            if (best == aligned.end()) {
                ++nEmpty;
                continue;
            }
            if (nEmpty > 0) WriteEmptyCells(out, nEmpty);
            nEmpty = 0;
            // Any code other than centre or right falls through to a plain cell without an align
            // attribute.
            const int nCode = (*best)->GetLayoutObject()->GetAlign().GetHorizontalAlignment();
            if (nCode == ALIGN_HORZ_CENTRE)
                out << "<td align=center>\n";
            else if (nCode == ALIGN_HORZ_RIGHT)
                out << "<td align=right>\n";
            else
                out << "<td>\n";
            (*best)->WriteHtml(writer);
            out << "</td>\n";
            // Erasing is what lets the outer loop end: each pass either removes a child or leaves
            // through the break below. It comes last because it invalidates best.
            aligned.erase(best);
        }
        // Placing a child resets the count, so it can equal the number of fitting columns only
        // when this row placed nothing.
        if (nEmpty > 0) WriteEmptyCells(out, nEmpty);
        out << "</tr>\n";
        CheckHtmlStream(out);
        // Nothing placed: what is left anchors to columns that do not fit.
        if (nEmpty == static_cast<int>(fitting.size())) break;
    }

    if (!others.empty()) {
        writer.WriteComment("List Frame Header/Footer Non-Aligned Objects");
        out << "<tr>";
        WriteSpanningCell(out, fitting.size());
        pBand->WriteHtml(writer);
        out << "</td></tr>\n";
        CheckHtmlStream(out);
    }
}
