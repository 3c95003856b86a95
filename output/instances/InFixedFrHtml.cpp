// The HTML of fixed frames (forms, pages and group bands): a table whose
// rows are the rows of the frame's children. Positions are compared in
// pixels, the unit of the HTML widths.
#include "output/instances/InFixedFr.h"

#include "output/instances/HtmlOutput.h"
#include "output/instances/HtmlText.h"

#include "layout/model/AtRepObj.h"
#include "layout/props/AtAlign.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <vector>

namespace {

using Row = std::vector<InRepObj*>;

int PixelsX(const InRepObj& child) { return TenthsMmToPixels(child.GetPosition().x); }
int PixelsTop(const InRepObj& child) { return TenthsMmToPixels(child.GetPosition().y); }
int PixelsBottom(const InRepObj& child) {
    return TenthsMmToPixels(child.GetPosition().y + child.GetHeight());
}

// Equal tops, or the higher one reaches at least as far down as the other.
bool SameRow(const InRepObj& a, const InRepObj& b) {
    if (PixelsTop(a) == PixelsTop(b)) return true;
    const InRepObj& higher = PixelsTop(a) < PixelsTop(b) ? a : b;
    const InRepObj& lower = &higher == &a ? b : a;
    return PixelsBottom(higher) >= PixelsBottom(lower);
}

// The children that are not aligned to a list column, in rows from the top
// down, each row from left to right. A child without height shows nothing:
// it is left out, since at the bottom edge of the child above it it would
// count as that child's row and, at the same x, be written in its place (an
// empty page footer would drop the page's body).
std::vector<Row> SortIntoRows(std::vector<InRepObj*> children) {
    std::erase_if(children, [](InRepObj* p) {
        if (p->GetHeight() <= 0) return true;
        return p->GetLayoutObject() != nullptr &&
               p->GetLayoutObject()->GetAlign().GetHorizontalReference() == ALIGN_REF_OBJECT;
    });
    std::stable_sort(children.begin(), children.end(), [](InRepObj* a, InRepObj* b) {
        if (a->GetPosition().y != b->GetPosition().y) return a->GetPosition().y < b->GetPosition().y;
        return a->GetPosition().x < b->GetPosition().x;
    });
    std::vector<Row> rows;
    for (InRepObj* pChild : children) {
        if (rows.empty() || !SameRow(*rows.back().back(), *pChild)) rows.emplace_back();
        rows.back().push_back(pChild);
    }
    for (Row& row : rows)
        std::stable_sort(row.begin(), row.end(),
                         [](InRepObj* a, InRepObj* b) { return a->GetPosition().x < b->GetPosition().x; });
    return rows;
}

// The child's horizontal alignment code in an aligned row: its own code
// when aligned within the frame; left when it sits at the frame's left
// edge; else none (0).
int AlignmentCode(const InRepObj& child) {
    AtRepObj* pObject = child.GetLayoutObject();
    const int nReference = pObject != nullptr ? pObject->GetAlign().GetHorizontalReference() : ALIGN_REF_NONE;
    if (nReference == ALIGN_REF_FRAME) return pObject->GetAlign().GetHorizontalAlignment();
    if (nReference == ALIGN_REF_NONE && PixelsX(child) == 0) return ALIGN_HORZ_LEFT;
    return ALIGN_HORZ_NONE;
}

bool IsAlignedRow(const Row& row) {
    if (row.size() > 3) return false;
    std::set<int> codes;
    for (const InRepObj* pChild : row) {
        const int nCode = AlignmentCode(*pChild);
        if (nCode < ALIGN_HORZ_LEFT || nCode > ALIGN_HORZ_RIGHT || !codes.insert(nCode).second) return false;
    }
    return true;
}

void WriteAlignAttribute(std::ostream& out, int nCode) {
    if (nCode == ALIGN_HORZ_CENTRE)
        out << " align=center";
    else if (nCode == ALIGN_HORZ_RIGHT)
        out << " align=right";
}

// Up to three children, left, centred and right, in cells of percent
// widths that keep the centre in the middle of the frame.
void WriteAlignedRow(IHtmlOutput& writer, const Row& row) {
    std::ostream& out = writer.GetStream();
    writer.WriteComment("BEG Aligned Form Row");
    if (row.size() == 1) {
        out << "<td width=\"100%\"";
        WriteAlignAttribute(out, AlignmentCode(*row.front()));
        out << '>';
        row.front()->WriteHtml(writer);
        out << "</td>";
    } else {
        bool bCentred = false;
        bool bLeft = false;
        for (const InRepObj* pChild : row) {
            bCentred |= AlignmentCode(*pChild) == ALIGN_HORZ_CENTRE;
            bLeft |= AlignmentCode(*pChild) == ALIGN_HORZ_LEFT;
        }
        out << "<td width=\"100%\"><table width=\"100%\"><tr valign=\"top\">";
        const char* pWidth = "\"50%\"";
        if (bCentred && !bLeft) {
            out << "<td width=\"34%\">&nbsp;</td>";
            pWidth = "\"33%\"";
        } else if (bCentred) {
            pWidth = "\"34%\"";
        }
        for (InRepObj* pChild : row) {
            out << "<td width=" << pWidth;
            WriteAlignAttribute(out, AlignmentCode(*pChild));
            out << '>';
            pChild->WriteHtml(writer);
            out << "</td>";
            if (std::string_view(pWidth) == "\"34%\"") pWidth = "\"33%\"";
        }
        // A left and a centred child: the right third stays empty, so that
        // the centred child stays in the middle. (A centred and a right
        // child already have their empty left third.)
        if (row.size() == 2 && bCentred && bLeft) out << "<td width=\"33%\">&nbsp;</td>";
        out << "</tr></table></td>";
    }
    writer.WriteComment("END Aligned Form Row");
    CheckHtmlStream(out);
}

// Any other row: each child in a cell as wide as the room up to the next
// child's x (the first cell an empty spacer up to the first child); of
// children at one x only the last is written.
void WriteFormRow(IHtmlOutput& writer, const Row& row) {
    std::ostream& out = writer.GetStream();
    writer.WriteComment("BEG Form Row");
    out << "<td><table width=\"100%\"><tr valign=\"top\">";
    int nRunningX = 0;
    InRepObj* pPrevious = nullptr;
    for (InRepObj* pChild : row) {
        const int x = PixelsX(*pChild);
        if (x != nRunningX) {
            writer.WriteComment("Row Element");
            out << "<td width=" << x - nRunningX << '>';
            if (pPrevious != nullptr) pPrevious->WriteHtml(writer);
            out << "</td>";
            nRunningX = x;
        }
        pPrevious = pChild;
    }
    if (pPrevious != nullptr) {
        writer.WriteComment("Row Element");
        out << "<td>";
        pPrevious->WriteHtml(writer);
        out << "</td>";
    }
    out << "</tr></table></td>";
    writer.WriteComment("END Form Row");
    CheckHtmlStream(out);
}

}  // namespace

void InFixedFr::WriteHtml(IHtmlOutput& writer) {
    if (GetWidth() == 0 || GetHeight() == 0) return;
    writer.WriteBeginComment(*this);
    std::ostream& out = writer.GetStream();
    out << "<table cellspacing=0 cellpadding=0";
    const bool bBorder = WriteHtmlBorder(out);
    WriteHtmlWidth(out);
    WriteHtmlBackground(out);
    out << ">\n";

    const std::vector<Row> rows = SortIntoRows(ChildList());
    const int nHeight = GetSize().cy;
    if (rows.empty()) {
        WriteSpacerRow(out, nHeight);
    } else {
        if (bBorder) out << "<tr><td><table cellspacing=0 cellpadding=0 border=0 width=\"100%\">";
        int nBottom = 0;
        for (const Row& row : rows) {
            int nTop = row.front()->GetPosition().y;
            int nRowBottom = nTop + row.front()->GetHeight();
            for (const InRepObj* pChild : row) {
                nTop = std::min<int>(nTop, pChild->GetPosition().y);
                nRowBottom = std::max<int>(nRowBottom, pChild->GetPosition().y + pChild->GetHeight());
            }
            if (nTop > nBottom) WriteSpacerRow(out, nTop - nBottom);
            nBottom = std::max(nBottom, nRowBottom);
            out << "<tr>";
            if (IsAlignedRow(row))
                WriteAlignedRow(writer, row);
            else
                WriteFormRow(writer, row);
            out << "</tr>\n";
        }
        if (nHeight > nBottom) WriteSpacerRow(out, nHeight - nBottom);
        if (bBorder) out << "</table></td></tr>";
    }
    out << "</table>\n";
    CheckHtmlStream(out);
    writer.WriteEndComment(*this);
}

void InFixedFr::WriteHtmlCell(IHtmlOutput& writer) {
    std::ostream& out = writer.GetStream();
    out << "<td>\n";
    WriteHtml(writer);
    out << "</td>\n";
    CheckHtmlStream(out);
}
