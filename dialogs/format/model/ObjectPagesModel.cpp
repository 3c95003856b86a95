#include "dialogs/format/model/ObjectPagesModel.h"

#include "AtQCol.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtFrame.h"
#include "layout/model/AtTextFr.h"
#include "query/mediators/ReportQueryMediator.h"

#include <algorithm>
#include <cstdio>

namespace fmtdlg {

// ---- the form frame

void FormSheetFields::Gather(AtFormFr& frame) {
    nAcross = frame.GetAcrossCount();
    nDown = frame.GetDownCount();
    bDownFirst = frame.IsDownFirst() != FALSE;
    const int nMode = frame.GetGroupMediator(column);
    if (nMode != 0) binding = FormBinding::EachRow;
    else binding = column.IsBound() ? FormBinding::ByColumn : FormBinding::None;
}

void FormSheetFields::Apply(AtFormFr& frame) const {
    const bool bOnce = binding == FormBinding::None;
    frame.SetRepeat(bOnce ? 1 : nAcross, bOnce ? 1 : nDown, bDownFirst ? TRUE : FALSE);
    if (binding == FormBinding::ByColumn && column.IsBound()) {
        AtQCol* pColumn = column.GetQCol();
        if (pColumn->GetGroupingKind() == 0) {
            ReportQueryMediator& mediator = frame.GetOwnQueryMediator();
            mediator.GroupColumn(column, mediator.GetMaxGroupLevel() + 1, TRUE);
        }
        frame.SetGroupMediator(0, column);
        return;
    }
    frame.SetGroupMediator(binding == FormBinding::EachRow ? 1 : 0, ReportQColMediator());
}

FormPageState::FormPageState(const FormSheetFields& fields, bool bGridLocked, bool bHasColumns)
    : m_nAcross(Clamp(fields.nAcross)),
      m_nDown(Clamp(fields.nDown)),
      m_bDownFirst(fields.bDownFirst),
      m_binding(fields.binding),
      m_bGridLocked(bGridLocked),
      m_bHasColumns(bHasColumns) {
    if (!m_bHasColumns && m_binding == FormBinding::ByColumn) m_binding = FormBinding::None;
}

int FormPageState::Clamp(int nCount) { return std::clamp(nCount, 1, kRepeatGridSize); }

void FormPageState::ClickBox(int nBoxId) {
    const int n = nBoxId - kFirstPartitionBox;
    if (n < 0 || n >= kRepeatGridSize * kRepeatGridSize) return;
    m_nDown = n / kRepeatGridSize + 1;
    m_nAcross = n % kRepeatGridSize + 1;
}

bool FormPageState::IsBoxLit(int nBoxId) const {
    const int n = nBoxId - kFirstPartitionBox;
    if (n < 0 || n >= kRepeatGridSize * kRepeatGridSize) return false;
    return n % kRepeatGridSize < m_nAcross && n / kRepeatGridSize < m_nDown;
}

CString FormPageState::CountText(int nCount) {
    char text[16];
    std::snprintf(text, sizeof text, nCount <= 9 ? " %i" : "%i", nCount);
    return CString(text);
}

void FormPageState::ChooseBinding(FormBinding binding) {
    if (binding == FormBinding::ByColumn && !m_bHasColumns) return;
    m_binding = binding;
}

void FormPageState::Accept(FormSheetFields& fields, const ReportQColMediator* pColumn) const {
    fields.nAcross = m_nAcross;
    fields.nDown = m_nDown;
    fields.bDownFirst = m_bDownFirst;
    fields.binding = m_binding;
    if (m_binding == FormBinding::ByColumn && pColumn != nullptr) fields.column = *pColumn;
    else fields.column = ReportQColMediator();
    if (m_binding == FormBinding::ByColumn && !fields.column.IsBound()) fields.binding = FormBinding::None;
}

// ---- the text frame

namespace {

AtTextFr* TextFrameOf(AtRepObj* pObject) { return dynamic_cast<AtTextFr*>(pObject); }

}  // namespace

void TextSheetFields::Gather(const std::vector<AtRepObj*>& selection) {
    bool bFirst = true;
    for (AtRepObj* pObject : selection) {
        AtTextFr* pText = TextFrameOf(pObject);
        if (pText == nullptr) continue;
        const DWORD dwFlags = pText->GetTextFlags();
        const int nOwnAlign = static_cast<int>(dwFlags & TEXT_ALIGN_MASK);
        if (bFirst) {
            nAlign = nOwnAlign;
            bSingleLine = (dwFlags & TEXT_SINGLE_LINE) != 0;
            bWordWrap = (dwFlags & TEXT_WORD_WRAP) != 0;
            bFirst = false;
        } else if (nOwnAlign != nAlign) {
            nAlign = kTextAlignMixed;
        }
        const bool bTitle = dynamic_cast<AtTitleFr*>(pText) != nullptr;
        const bool bInList = pText->GetParent() != nullptr && pText->GetParent()->IsListFrame();
        if (bTitle) bNoTitle = false;
        if (bTitle || bInList) bNotInList = false;
    }
}

void TextSheetFields::Apply(const std::vector<AtRepObj*>& selection) const {
    for (AtRepObj* pObject : selection) {
        AtTextFr* pText = TextFrameOf(pObject);
        if (pText == nullptr) continue;
        if (nAlign != kTextAlignMixed) pText->SetAlignment(static_cast<DWORD>(nAlign));
        pText->SetWordWrap(bWordWrap ? TRUE : FALSE);
        pText->SetMultiLine(bSingleLine ? FALSE : TRUE);
    }
}

TextPageState::TextPageState(const TextSheetFields& fields)
    : m_nAlign(fields.nAlign == kTextAlignMixed ? -1 : fields.nAlign),
      m_layout(fields.bSingleLine ? TextLayout::SingleLine
                                  : (fields.bWordWrap ? TextLayout::WordWrap : TextLayout::Plain)) {}

void TextPageState::Accept(TextSheetFields& fields) const {
    if (m_nAlign >= 0) fields.nAlign = m_nAlign;
    fields.bWordWrap = m_layout == TextLayout::WordWrap;
    fields.bSingleLine = m_layout == TextLayout::SingleLine;
    fields.bAllowContentWidth = fields.bSingleLine && fields.bNoTitle;
    fields.bAllowGrowWidth = fields.bSingleLine && fields.bNotInList;
}

// ---- the scan

bool ScanState::Tick() {
    if (m_bDone) return false;
    int nMeasured = 0;
    const int nExtent = m_measure(m_dwRow, kScanRowsPerTick, nMeasured);
    m_nRows += nMeasured;
    m_nLargest = std::max(m_nLargest, nExtent);
    if (nMeasured < kScanRowsPerTick) m_bDone = true;
    return !m_bDone;
}

CString ScanState::LargestText(bool bMetric) const {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", m_nLargest / (bMetric ? 100.0 : 254.0));
    return CString(text);
}

}  // namespace fmtdlg
