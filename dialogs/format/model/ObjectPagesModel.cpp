/*
 * Holds the logic behind the pages for form frames, text frames and pictures, and the scan for an
 * object's largest extent. Form and text settings are gathered from frames into a fields struct,
 * copied into a page state for editing, returned by Accept and written to the frames by Apply. The
 * picture page differs: its state edits the caller's fields directly and has no Accept step. The
 * scan runs in ticks, each asking a supplied function for a block of rows until a block comes back
 * short.
 */
#include "dialogs/format/model/ObjectPagesModel.h"

#include "AtQCol.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtFrame.h"
#include "layout/model/AtRepBMP.h"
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
    // The call returns the mode and fills column, so the binding is decided only afterwards. A
    // mode other than 0 means once per row, whether or not a column is bound.
    const int nMode = frame.GetGroupMediator(column);
    if (nMode != 0) binding = FormBinding::EachRow;
    else binding = column.IsBound() ? FormBinding::ByColumn : FormBinding::None;
}

void FormSheetFields::Apply(AtFormFr& frame) const {
    const bool bOnce = binding == FormBinding::None;
    frame.SetRepeat(bOnce ? 1 : nAcross, bOnce ? 1 : nDown, bDownFirst ? TRUE : FALSE);
    if (binding == FormBinding::ByColumn && column.IsBound()) {
        AtQCol* pColumn = column.GetQCol();
        // Kind 0 marks a column that is not grouped yet. It is grouped before the frame is bound
        // to it, one level below the deepest group: with two levels in use it gets level 3.
        if (pColumn->GetGroupingKind() == 0) {
            ReportQueryMediator& mediator = frame.GetOwnQueryMediator();
            mediator.GroupColumn(column, mediator.GetMaxGroupLevel() + 1, TRUE);
        }
        frame.SetGroupMediator(0, column);
        return;
    }
    // Mode 1 without a column is once per row; mode 0 without a column is no binding. Gather tells
    // the cases apart by the same pair.
    frame.SetGroupMediator(binding == FormBinding::EachRow ? 1 : 0, ReportQColMediator());
}

FormPageState::FormPageState(const FormSheetFields& fields, bool bGridLocked, bool bHasColumns)
    : m_nAcross(Clamp(fields.nAcross)),
      m_nDown(Clamp(fields.nDown)),
      m_bDownFirst(fields.bDownFirst),
      m_binding(fields.binding),
      m_bGridLocked(bGridLocked),
      m_bHasColumns(bHasColumns) {
    // A by-column binding cannot be kept when the query offers no columns, so the page opens with
    // no binding.
    if (!m_bHasColumns && m_binding == FormBinding::ByColumn) m_binding = FormBinding::None;
}

int FormPageState::Clamp(int nCount) { return std::clamp(nCount, 1, kRepeatGridSize); }

void FormPageState::ClickBox(int nBoxId) {
    // Box 10150 gives n = 7, hence down 7 / 4 + 1 = 2 and across 7 % 4 + 1 = 4. Ids outside the 16
    // boxes change nothing.
    const int n = nBoxId - kFirstPartitionBox;
    if (n < 0 || n >= kRepeatGridSize * kRepeatGridSize) return;
    m_nDown = n / kRepeatGridSize + 1;
    m_nAcross = n % kRepeatGridSize + 1;
}

bool FormPageState::IsBoxLit(int nBoxId) const {
    const int n = nBoxId - kFirstPartitionBox;
    if (n < 0 || n >= kRepeatGridSize * kRepeatGridSize) return false;
    // The lit boxes form a rectangle from the first box: across 3 and down 2 light 10143 to 10145
    // and 10147 to 10149.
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
    // By column with nothing chosen, or with an unbound entry, is stored as no binding, so Apply
    // forms the frame once.
    if (m_binding == FormBinding::ByColumn && !fields.column.IsBound()) fields.binding = FormBinding::None;
}

// ---- the text frame

namespace {

// Null for an object of another kind and for a null pointer; the callers skip both.
AtTextFr* TextFrameOf(AtRepObj* pObject) { return dynamic_cast<AtTextFr*>(pObject); }

}  // namespace

// Nothing is reset here, and the title and list flags only ever go from true to false, so the
// fields must start from their defaults.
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
            // Once mixed, the value stays mixed: alignments 0, 1, 0 give 3 at the second frame,
            // and the third differs from 3 as well.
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
        // With mixed alignments each frame keeps its own. The two line flags have no mixed state
        // and go to all the text frames.
        if (nAlign != kTextAlignMixed) pText->SetAlignment(static_cast<DWORD>(nAlign));
        pText->SetWordWrap(bWordWrap ? TRUE : FALSE);
        pText->SetMultiLine(bSingleLine ? FALSE : TRUE);
    }
}

// Single line wins when both flags are set. Mixed alignment becomes -1, so that no button is shown
// down.
TextPageState::TextPageState(const TextSheetFields& fields)
    : m_nAlign(fields.nAlign == kTextAlignMixed ? -1 : fields.nAlign),
      m_layout(fields.bSingleLine ? TextLayout::SingleLine
                                  : (fields.bWordWrap ? TextLayout::WordWrap : TextLayout::Plain)) {}

void TextPageState::Accept(TextSheetFields& fields) const {
    // With no alignment chosen the field keeps its mixed value, which Apply then skips.
    if (m_nAlign >= 0) fields.nAlign = m_nAlign;
    fields.bWordWrap = m_layout == TextLayout::WordWrap;
    fields.bSingleLine = m_layout == TextLayout::SingleLine;
    fields.bAllowContentWidth = fields.bSingleLine && fields.bNoTitle;
    fields.bAllowGrowWidth = fields.bSingleLine && fields.bNotInList;
}

// ---- the picture's source

void PictureSourceFields::Gather(const std::vector<AtRepObj*>& selection) {
    std::vector<AtRepBMP*> pictures;
    for (AtRepObj* pObject : selection)
        if (auto* pPicture = dynamic_cast<AtRepBMP*>(pObject)) pictures.push_back(pPicture);
    if (pictures.empty()) return;
    const int nKind = pictures.front()->GetSourceKind();
    const bool bSameKind = std::all_of(pictures.begin(), pictures.end(),
                                       [&](const AtRepBMP* p) { return p->GetSourceKind() == nKind; });
    // Pictures of different kinds have no common source to show, so the fields keep the values
    // they came with.
    if (!bSameKind) return;
    bFileSource = nKind != PICTURE_SOURCE_COLUMN;
    bLibrary = nKind == PICTURE_SOURCE_LIBRARY;
    const AtRepBMP& first = *pictures.front();
    const bool bSamePath = std::all_of(pictures.begin(), pictures.end(),
                                       [&](const AtRepBMP* p) { return p->GetPath() == first.GetPath(); });
    const bool bSameColumn = std::all_of(pictures.begin(), pictures.end(), [&](const AtRepBMP* p) {
        // Columns count as the same only when both mediators lead to the same column object.
        return p->GetColumnMediator().GetQCol() == first.GetColumnMediator().GetQCol();
    });
    if (bFileSource) {
        if (bSamePath) path = first.GetPath();
        return;
    }
    if (bSameColumn) column = first.GetColumnMediator();
    folder = first.GetFolder();
    bFolderSwitch = !folder.IsEmpty();
}

void PictureSourceFields::Apply(const std::vector<AtRepObj*>& selection) const {
    for (AtRepObj* pObject : selection)
        if (auto* pPicture = dynamic_cast<AtRepBMP*>(pObject))
            pPicture->ApplySource(bFileSource ? TRUE : FALSE, path, bLibrary ? TRUE : FALSE, column,
                                  bFolderSwitch ? folder : CString());
}

// The fields are held by reference and must outlive this object; edits reach them at once. Forcing
// the file source here does not count as a change.
PictureSourceState::PictureSourceState(PictureSourceFields& fields, bool bHasColumns)
    : m_fields(fields), m_bHasColumns(bHasColumns) {
    if (!m_bHasColumns) m_fields.bFileSource = true;
}

void PictureSourceState::ChooseFileSource(bool bFile) {
    if (!bFile && !m_bHasColumns) return;
    m_fields.bFileSource = bFile;
    m_bChanged = true;
}

void PictureSourceState::ToggleLibrary() {
    // Toggling twice restores the value but leaves the page marked as changed, which matters to
    // CanOK.
    m_fields.bLibrary = !m_fields.bLibrary;
    m_bChanged = true;
}

void PictureSourceState::SetPath(const CString& path) {
    m_fields.path = path;
    m_bChanged = true;
}

void PictureSourceState::ChooseColumn(const ReportQColMediator& column) {
    m_fields.column = column;
    m_bChanged = true;
}

void PictureSourceState::SetFolderSwitch(bool bOn) {
    m_fields.bFolderSwitch = bOn;
    if (!bOn) m_fields.folder = CString();
    m_bChanged = true;
}

void PictureSourceState::SetFolder(const CString& folder) {
    m_fields.folder = folder;
    m_bChanged = true;
}

bool PictureSourceState::CanOK(const FileCheck& check) const {
    if (!m_fields.bFileSource) return m_fields.column.IsBound() != FALSE;
    // The check runs first; a path it rejects still passes for a library entry, but only until the
    // first edit of any kind on the page.
    if (check(m_fields.path) == PictureFileProblem::None) return true;
    return m_fields.bLibrary && !m_bChanged;
}

// ---- the scan

bool ScanState::Tick() {
    if (m_bDone) return false;
    int nMeasured = 0;
    // The measure function moves m_dwRow on itself, so the next tick continues where this one
    // ended.
    const int nExtent = m_measure(m_dwRow, kScanRowsPerTick, nMeasured);
    m_nRows += nMeasured;
    m_nLargest = std::max(m_nLargest, nExtent);
    // A short block marks the end: 120 rows take ticks of 50, 50 and 20. With exactly 100 rows a
    // third tick measures 0 rows and ends the scan.
    if (nMeasured < kScanRowsPerTick) m_bDone = true;
    return !m_bDone;
}

CString ScanState::LargestText(bool bMetric) const {
    char text[32];
    // There are 100 layout units to a centimetre and 254 to an inch: 1250 shows as 12.50 or 4.92.
    // The floating-point divisor keeps the fraction.
    std::snprintf(text, sizeof text, "%.2f", m_nLargest / (bMetric ? 100.0 : 254.0));
    return CString(text);
}

}  // namespace fmtdlg
