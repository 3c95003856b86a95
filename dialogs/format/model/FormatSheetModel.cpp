/*
 * Merges the formats of the selected report objects into working copies on construction and writes
 * them back object by object in Apply. The constructor also settles which pages exist and keeps
 * m_merged, the border as the merge left it, so that Apply can tell an edited border from an
 * untouched one. The model keeps the plain object pointers, and Apply, PreviewColumn and
 * SampleText use them again, so the objects must live as long as it does.
 */
#include "dialogs/format/model/FormatSheetModel.h"

#include "ZelTextIds.h"
#include "dialogs/format/model/PatternBorderPages.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepObj.h"
#include "layout/model/AtTextFr.h"
#include "layout/props/AtFont.h"
#include "layout/props/CLine.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "view/ReportView.h"

namespace fmtdlg {

FormatSheetModel::FormatSheetModel(std::vector<AtRepObj*> selection) : m_selection(std::move(selection)) {
    bool bFirst = true;
    for (AtRepObj* pObject : m_selection) {
        const AtBorder& own = pObject->GetBorder(nullptr, FALSE);
        const AtPattrn& ownPattern = pObject->GetPattern(nullptr, FALSE);
        const int nType = pObject->GetValueType();
        // The first object's formats are copied rather than merged; merging them with the
        // default-constructed copies could make a value look mixed when the objects agree.
        if (bFirst) {
            border = own;
            pattern = ownPattern;
            m_nDataType = nType;
            bFirst = false;
        } else {
            border.MergeWith(own);
            pattern.MergeWith(ownPattern);
            // Types 1, 1, 2 give 6 at the third object. The 6 then stays, since a later type
            // either differs and sets it again or is 6 itself.
            if (nType != m_nDataType) m_nDataType = kNoDataType;
        }
        if (!pObject->HasBackground()) m_bPatternPage = false;
        if (const AtFont* pFont = pObject->GetOwnFont(); pFont != nullptr) {
            // m_bFontPage is still false at the first object with its own font, so the second
            // argument is true for that one alone. The flag must therefore be set after the call.
            font.Merge(*pFont, !m_bFontPage);
            m_bFontPage = true;
        }
    }
    // A data type other than 6 can come only from the loop above, so front() is valid here even
    // though the empty selection is handled later.
    if (HasDataFormatPage()) dataFormatText = m_selection.front()->GetText();
    // The flag starts true and the loop can only clear it, so an empty selection needs its own
    // line.
    if (m_selection.empty()) m_bPatternPage = false;
    m_merged = border;
    m_bAllLists = !m_selection.empty();
    for (AtRepObj* pObject : m_selection)
        if (dynamic_cast<AtListFr*>(pObject) == nullptr) m_bAllLists = false;
    m_bAllCrosstabs = m_bAllLists;
    for (AtRepObj* pObject : m_selection)
        if (m_bAllCrosstabs && !pObject->IsCrosstabBound()) m_bAllCrosstabs = false;
    if (m_bAllLists) {
        // m_bAllLists has just shown that the selection is not empty and holds list frames only,
        // which makes front() and the static cast valid.
        const auto& list = static_cast<const AtListFr&>(*m_selection.front());
        grid.nStyle = list.GetGridLine().GetStyle();
        grid.colour = list.GetGridLine().GetColour();
        BOOL b[4] = {};
        list.GetGridFlags(b[0], b[1], b[2], b[3]);
        for (int n = 0; n < 4; ++n) grid.switches[static_cast<size_t>(n)] = b[n] != FALSE;
    }
}

void FormatSheetModel::Apply(IReportViewUndo* pUndo) {
    if (pUndo != nullptr) pUndo->PushUndo(IDS_UNDO_FORMAT, TRUE);
    const bool bBorderChanged = border.Differs(m_merged);
    for (AtRepObj* pObject : m_selection) {
        if (m_bPatternPage && pattern.GetStyle() != kPatternMixed) pObject->SetPattern(pattern);
        if (bBorderChanged) {
            // Sides left mixed keep each object's own line.
            AtBorder own = pObject->GetBorder(nullptr, FALSE);
            // Sides are taken over one by one: with side 0 still mixed and side 1 edited, each
            // object keeps its own side 0 and gets the new side 1.
            for (int nSide = 0; nSide < 4; ++nSide) {
                const CLine& side = border.GetSide(nSide);
                if (side.GetStyle() != kLineMixed) own.SetSide(nSide, side.GetStyle(), side.GetColour());
            }
            pObject->SetBorder(own);
        }
        if (m_bFontPage) {
            if (const AtFont* pFont = pObject->GetOwnFont(); pFont != nullptr) pObject->SetFont(font.AppliedTo(*pFont));
        }
        if (bDataFormatChanged && HasDataFormatPage()) pObject->SetText(dataFormatText);
        // List frames in a selection that also holds other objects keep their grid, because grid
        // was never filled for it.
        if (auto* pList = dynamic_cast<AtListFr*>(pObject); pList != nullptr && m_bAllLists) {
            CLine line = pList->GetGridLine();
            line.SetStyleAndColour(grid.nStyle, grid.colour);
            pList->CopyGridLine(line);
            pList->SetGridFlags(grid.switches[0], grid.switches[1], grid.switches[2], grid.switches[3]);
        }
    }
}

const AtQCol* FormatSheetModel::PreviewColumn() const {
    for (AtRepObj* pObject : m_selection) {
        QMedList columns;
        pObject->CollectColumnMediators(columns, FALSE, 0);
        // Mediators without a query column are passed over, so an object that has only such ones
        // hands the search on to the next object.
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr; columns.GetNext(pos))
            if (const AtQCol* pColumn = columns.MediatorAt(pos)->GetQCol()) return pColumn;
    }
    return nullptr;
}

CString FormatSheetModel::SampleText() const { return m_selection.empty() ? CString() : m_selection.front()->GetText(); }

}  // namespace fmtdlg
