#include "view/commands/SelectionSummaryLayout.h"

#include "AtQCol.h"
#include "layout/model/AtDetail.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"

#include <algorithm>

namespace {

AtTextFr* NewColumnFrame(const AtTextFr& model, AtQCol* pColumn, const CString& pattern) {
    auto* pFrame = new AtTextFr(model.GetSize(), ReportQColMediator(pColumn), FALSE);
    if (!pattern.IsEmpty()) pFrame->SetText(pattern);
    return pFrame;
}

// The lowest edge of a band's children (0 for an empty band).
int BottomOfChildren(AtFormFr& band) {
    CObList children;
    band.GetChildren(children);
    int nBottom = 0;
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        auto* pChild = static_cast<AtRepObj*>(children.GetNext(pos));
        SIZE offset{0, 0};
        if (band.GetChildOffset(pChild, offset)) nBottom = std::max(nBottom, static_cast<int>(offset.cy + pChild->GetSize().cy));
    }
    return nBottom;
}

}  // namespace

CString SelectionSummaryLayout::GetFirstFormatPattern() { return m_text.GetText(); }

AtListFr* SelectionSummaryLayout::ListFrame() const {
    AtRepObj* pBand = nullptr;
    BOOL bDetail = FALSE;
    AtFrame* pFrame = m_text.FindBand(pBand, bDetail, nullptr);
    return bDetail ? dynamic_cast<AtListFr*>(pFrame) : nullptr;
}

int SelectionSummaryLayout::ColumnOffset(AtListFr& list) const {
    CObList columns;
    list.CollectColumns(columns, FALSE);
    int x = 0;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtDetail*>(columns.GetNext(pos));
        if (pColumn->GetBody() == &m_text) return x;
        x += list.GetColumnWidth(*pColumn, nullptr);
    }
    return 0;
}

void SelectionSummaryLayout::AddSummaryFrames(const CObList& columns, const std::vector<AtQCol*>& levels,
                                              const CString& pattern) {
    AtListFr* pList = ListFrame();
    if (pList == nullptr) {
        AddColumnFrames(columns, pattern);
        return;
    }
    const int x = ColumnOffset(*pList);
    size_t i = 0;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr; ++i) {
        auto* pColumn = static_cast<AtQCol*>(columns.GetNext(pos));
        AtQCol* pLevel = i < levels.size() ? levels[i] : nullptr;
        AtFormFr* pBand = nullptr;
        // A group footer's summary is taken over the group it closes, so the
        // new column is tied to that group's level; the list footer's one
        // stays over every row.
        if (pLevel == nullptr) {
            if (pList->GetFooterObject() == nullptr) pList->CreateFooterBand();
            pBand = pList->GetFooterObject();
        } else {
            pColumn->SetLevelMode(QColGrouping::Associated, pLevel->GetLevel(), FALSE);
            const ReportQColMediator level(pLevel);
            pBand = pList->FindGroupFrameFor(level, FALSE);
            if (pBand == nullptr && pList->AddGroupFrame(level, FALSE)) pBand = pList->FindGroupFrameFor(level, FALSE);
        }
        if (pBand == nullptr) continue;
        AtTextFr* pFrame = NewColumnFrame(m_text, pColumn, pattern);
        // A band's texts (a label, another total, aligned to a column or
        // not) may stand anywhere across it: the new summary goes below all
        // of them, under its column, and the band grows to hold it.
        const int y = BottomOfChildren(*pBand);
        pBand->AddChild(pFrame, SIZE{x, y});
        if (pBand->GetHeight() < y + pFrame->GetSize().cy) pBand->SetHeight(y + pFrame->GetSize().cy);
    }
}

void SelectionSummaryLayout::AddColumnFrames(const CObList& columns, const CString& pattern) {
    AtFrame* pParent = m_text.GetParent();
    if (pParent == nullptr) return;
    // A list takes new columns after the summarised one; any other frame
    // places them to the right of it, one beside the other.
    if (auto* pList = dynamic_cast<AtListFr*>(pParent)) {
        AtDetail* pBefore = nullptr;
        CObList details;
        pList->CollectColumns(details, FALSE);
        for (POSITION pos = details.GetHeadPosition(); pos != nullptr;) {
            auto* pDetail = static_cast<AtDetail*>(details.GetNext(pos));
            if (pDetail->GetBody() == &m_text) pBefore = pos != nullptr ? static_cast<AtDetail*>(details.GetAt(pos)) : nullptr;
        }
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
            pList->AddColumn(NewColumnFrame(m_text, static_cast<AtQCol*>(columns.GetNext(pos)), pattern), pBefore);
        return;
    }
    auto* pForm = dynamic_cast<AtFormFr*>(pParent);
    if (pForm == nullptr) return;
    SIZE offset{0, 0};
    pForm->GetChildOffset(&m_text, offset);
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        offset.cx += m_text.GetSize().cx;
        pForm->AddChild(NewColumnFrame(m_text, static_cast<AtQCol*>(columns.GetNext(pos)), pattern), offset);
    }
}
