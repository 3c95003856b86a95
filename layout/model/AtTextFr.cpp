/*
 * Implements text frames, whose content is an ordered list of segments (literals, column values,
 * system values, prompts), and title frames, which show the title of another report object. The
 * frame owns its segments, and its text is the segments' texts joined in list order. The font is
 * kept as a description, from which GetGdiFont makes a cached device font on demand; code that
 * changes the description must drop that cache. Conditional formats can replace the font and value
 * formats row by row. Instances for display are made by a factory, while title frames pass sizes
 * and edits on to the object or entry they title.
 */
#include "layout/model/AtTextFr.h"

#include "PromptQueryServices.h"
#include "layout/model/AtTextRPT.h"
#include "layout/model/AtTextSeg.h"
#include "layout/model/OwnedObList.h"
#include "layout/model/ReportInstanceFactory.h"
#include "layout/model/ReportObjectIter.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"
#include "layout/props/ReportObjectVisitor.h"
#include "layout/props/ZVStyle.h"

#include "BuildGates.h"
#include "BuildNumbers.h"
#include "Cloning.h"
#include "MFCArchive.h"
#include "ArchiveMode.h"
#include "NotBuilt.h"
#include "layout/format/DefaultDataFormats.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQueryMediator.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <algorithm>
#include <cstring>

// The second argument names the base class. Because AtTitleFr names AtTextFr here, IsKindOf
// accepts a title wherever a text frame is asked for.
IMPLEMENT_SERIAL(AtTextFr, AtFrame, 0)
IMPLEMENT_SERIAL(AtTitleFr, AtTextFr, 0)

namespace {

// The query's data type of numbers: their values align right.
constexpr int kNumberDataType = 2;
// These values go into the alignment bits of m_wFlags through SetAlignment.
constexpr int kAlignRight = 2;
constexpr int kAlignCentre = 1;
// The height of one line when no device context measures it.
constexpr int kUnmeasuredLineHeight = 100;

// Accepts null, which is of no kind, and counts derived classes as well.
template <class T>
bool IsKind(CObject* pObject) {
    return pObject != nullptr && pObject->IsKindOf(T::GetThisClass());
}

// What the font needs of the device context; none without one.
const IFontDeviceCaps* DeviceCaps(CDC* pDC) {
    return pDC != nullptr ? GetTextFrameServices()->GetFontDeviceCaps(pDC) : nullptr;
}

// Compares the exact class, so a class derived from AtTextTxt would not count as a literal. The
// segment must not be null.
bool IsLiteral(CObject* pSegment) { return pSegment->GetRuntimeClass() == AtTextTxt::GetThisClass(); }

}  // namespace

// ---------------------------------------------------------------- construction

AtTextFr::AtTextFr() { InitDefaults(SIZE{100, 100}); }

AtTextFr::AtTextFr(const SIZE& size) {
    InitDefaults(size);
    SetSize(size);
    // InitDefaults leaves the frame single-line, so this constructor has to switch that off
    // afterwards.
    SetMultiLine(TRUE);
    SetWordWrap(TRUE);
}

AtTextFr::AtTextFr(const SIZE& size, const ReportQColMediator& column, BOOL bReportValue) {
    InitDefaults(size);
    if (bReportValue)
        AddSegment(new AtTextRPT(column));
    else
        AddSegment(new AtTextVal(column));
    // An unbound column has no name, role or data type to take over, so the frame keeps the
    // defaults set by InitDefaults.
    if (column.IsBound()) {
        SetFormatRole(column.GetFlags());
        SetName(column.GetName());
        if (column.GetDataType() == kNumberDataType) SetAlignment(kAlignRight);
    }
}

AtTextFr::AtTextFr(const SIZE& size, UINT nSystemId) {
    InitDefaults(size);
    BuildSystemSegments(nSystemId);
    if (nSystemId == IDS_SYS_ROW_NUMBER) SetAlignment(kAlignRight);
}

AtTextFr::AtTextFr(const SIZE& size, const CString& text) {
    InitDefaults(size);
    AddSegment(new AtTextTxt(text));
}

AtTextFr::AtTextFr(const AtPromptHolder& prompt) {
    InitDefaults(SIZE{0, 0});
    BuildPromptSegments(prompt);
}

// The segments belong to the frame and go with it. CollectValueSegments and CollectSystemSegments
// therefore hand out pointers that are good only while the frame keeps those segments.
AtTextFr::~AtTextFr() { DeleteSegments(); }

void AtTextFr::DeleteSegments() { DeleteListObjects(m_segments); }

void AtTextFr::InitDefaults(const SIZE& size) {
    TextFrameServices& services = *GetTextFrameServices();
    SetSize(size);
    m_font = services.GetDefaultReportFont();
    SetName(ZelGetString(IDS_TEXT_FRAME_NAME));
    m_wStored = 1;
    // No device font exists yet. GetGdiFont makes it at the first use and fills in the ascent and
    // line height, which stay 0 until then.
    m_pGdiFont = nullptr;
    m_nAscent = 0;
    m_nLineHeight = 0;
    m_wFlags = TEXT_SINGLE_LINE;
    AtRepObj::SetBorder(services.GetDefaultTextBorder());
    AtRepObj::SetPattern(services.GetDefaultTextPattern());
}

// ---------------------------------------------------------------- stored form

void AtTextFr::Serialize(MFCArchive& ar) {
    AtFrame::Serialize(ar);
    if (ar.IsStoring()) {
        // The order written here is the stored form: segments, font, colour, then the two words.
        // The reading half below has to follow it exactly.
        SerializeObList(ar, m_segments);
        m_font.Serialize(ar);
        ar.WriteDWord(static_cast<DWORD>(m_textColour));
        ar.WriteWord(m_wStored);
        ar.WriteWord(m_wFlags);
        return;
    }
    // Everything is read into locals and moved to the members at the end. If a read throws, the
    // frame still has its old segments, font and flags; only the AtFrame part has been read by
    // then.
    ReadObList segments;
    segments.Read(ar, [](CObject* p) { return IsKind<AtTextSeg>(p); });
    AtFont font;
    font.Serialize(ar);
    DWORD dwColour = 0;
    ar.ReadDWord(dwColour);
    WORD wStored = 0;
    WORD wFlags = 0;
    ar.ReadWord(wStored);
    ar.ReadWord(wFlags);
    segments.MoveTo(m_segments);
    m_font = font;
    // The cached device font was made from the old font, so it has to go together with it.
    DropGdiFont();
    m_textColour = static_cast<COLORREF>(dwColour);
    m_wStored = wStored;
    m_wFlags = wFlags;
}

// ---------------------------------------------------------------- segments

void AtTextFr::AddSegment(AtTextSeg* pSegment) {
    // The frame takes the segment over and deletes it later; null is ignored.
    if (pSegment != nullptr) m_segments.AddTail(pSegment);
}

void AtTextFr::CollectValueSegments(CObList& list) {
    for (POSITION pos = m_segments.GetHeadPosition(); pos != nullptr;) {
        CObject* pSegment = m_segments.GetNext(pos);
        if (IsKind<AtTextVal>(pSegment)) list.AddTail(pSegment);
    }
}

void AtTextFr::CollectSystemSegments(CObList& list) {
    for (POSITION pos = m_segments.GetHeadPosition(); pos != nullptr;) {
        CObject* pSegment = m_segments.GetNext(pos);
        if (IsKind<AtTextSys>(pSegment)) list.AddTail(pSegment);
    }
}

BOOL AtTextFr::HasReportValueSegment() {
    for (POSITION pos = m_segments.GetHeadPosition(); pos != nullptr;)
        if (IsKind<AtTextRPT>(m_segments.GetNext(pos))) return TRUE;
    return FALSE;
}

// A frame without segments counts as constant, because no segment speaks against it.
BOOL AtTextFr::IsConstantText() {
    for (POSITION pos = m_segments.GetHeadPosition(); pos != nullptr;)
        if (!static_cast<AtTextSeg*>(m_segments.GetNext(pos))->IsConstantText()) return FALSE;
    return TRUE;
}

BOOL AtTextFr::ShowsPageCount() {
    for (POSITION pos = m_segments.GetHeadPosition(); pos != nullptr;) {
        CObject* pSegment = m_segments.GetNext(pos);
        if (IsKind<AtTextSys>(pSegment) && static_cast<AtTextSys*>(pSegment)->GetKind() == IDS_SYS_PAGE_COUNT)
            return TRUE;
    }
    return FALSE;
}

BOOL AtTextFr::RemoveDeleted(const CObList& deleted) {
    // Segments that refer to a deleted object go first, before AtFrame cleans up its own
    // references. The result is AtFrame's alone and does not tell whether segments were dropped.
    DeleteListObjectsWhere(m_segments,
                           [&](CObject* p) { return static_cast<AtTextSeg*>(p)->RefersToDeleted(deleted) != FALSE; });
    return AtFrame::RemoveDeleted(deleted);
}

void AtTextFr::BuildText(CString& out, DWORD dwKey, InRepObj* pInstance) {
    // With no segments the caller's string is left as it was, not emptied.
    if (m_segments.IsEmpty()) return;
    // The first conditional style with formats is handed on (the last one
    // asked when none has).
    const ZVStyle* pStyle = nullptr;
    // The mediator is looked up only when there are conditional formats to match. Without one,
    // pStyle stays null and the segments get no style.
    ReportQueryMediator* pMediator = HasConditionalFormats() ? FindQueryMediator() : nullptr;
    if (pMediator != nullptr) {
        for (POSITION pos = GetConditionalFormats().GetHeadPosition(); pos != nullptr;) {
            auto* pFormat = dynamic_cast<IReportConditionalFormat*>(GetConditionalFormats().GetNext(pos));
            if (pFormat == nullptr) continue;
            pStyle = pFormat->Match(*pMediator, &dwKey);
            if (pStyle != nullptr && pStyle->HasAnyFormat()) break;
        }
    }
    out.Empty();
    CString part;
    for (POSITION pos = m_segments.GetHeadPosition(); pos != nullptr;) {
        // Each segment writes into an emptied buffer, so nothing of the previous segment's text
        // can be appended twice.
        part.Empty();
        BOOL bEditable = FALSE;
        static_cast<AtTextSeg*>(m_segments.GetNext(pos))->GetValueText(part, bEditable, dwKey, pInstance, this, pStyle);
        out += part;
    }
}

// The value type and the pattern text: those of the first segment that is
// not a literal (of the last segment when all are), when every such segment
// agrees.
int AtTextFr::GetValueType() {
    // 6 is the answer both for a frame without segments and for one whose segments disagree. A
    // literal followed by types 3 and 3 gives 3; a literal followed by 3 and 4 gives 6.
    if (m_segments.IsEmpty()) return 6;
    int nType = -1;
    for (POSITION pos = m_segments.GetHeadPosition(); pos != nullptr;) {
        CObject* pSegment = m_segments.GetNext(pos);
        if (IsLiteral(pSegment)) continue;
        const int nThis = static_cast<AtTextSeg*>(pSegment)->GetValueType();
        if (nType == -1)
            nType = nThis;
        else if (nType != nThis)
            return 6;
    }
    return nType != -1 ? nType : static_cast<AtTextSeg*>(m_segments.GetTail())->GetValueType();
}

CString AtTextFr::GetText() {
    if (m_segments.IsEmpty()) return CString();
    // A flag is needed because an empty text is a valid first value. With "" from the first
    // segment and "0.00" from the second the two differ, and the result is empty rather than
    // "0.00".
    bool bFound = false;
    CString text;
    for (POSITION pos = m_segments.GetHeadPosition(); pos != nullptr;) {
        CObject* pSegment = m_segments.GetNext(pos);
        if (IsLiteral(pSegment)) continue;
        const CString thisText = static_cast<AtTextSeg*>(pSegment)->GetText();
        if (!bFound) {
            text = thisText;
            bFound = true;
        } else if (text != thisText) {
            return CString();
        }
    }
    return bFound ? text : static_cast<AtTextSeg*>(m_segments.GetTail())->GetText();
}

// The pattern goes to each segment, literals included. The parent is told only when the frame is
// linked to the default format.
void AtTextFr::SetText(const CString& pattern) {
    for (POSITION pos = m_segments.GetHeadPosition(); pos != nullptr;)
        static_cast<AtTextSeg*>(m_segments.GetNext(pos))->SetText(pattern);
    if (IsDefaultFormatLinked() && GetParent() != nullptr) GetParent()->OnChildTextChanged(this);
}

void AtTextFr::BuildSystemSegments(UINT nSystemId) {
    const CString text = ZelGetString(nSystemId);
    // A tab in the text marks the place of the system value. "Page \t!" has it at index 5 and
    // gives the literal "Page ", the system segment and the literal "!".
    const int nTab = text.Find('\t');
    if (nTab < 0) {
        // Without a tab the value comes before the text. The empty literal in front gives
        // SetTitleText and GetLeadingText a head literal to work on.
        AddSegment(new AtTextTxt(CString()));
        AddSegment(new AtTextSys(nSystemId));
        AddSegment(new AtTextTxt(text));
        return;
    }
    // Pieces that would be empty are not added: a tab at index 0 makes the system segment the
    // first one, and a tab at the end makes it the last.
    if (nTab > 0) AddSegment(new AtTextTxt(text.Left(nTab)));
    AddSegment(new AtTextSys(nSystemId));
    if (nTab + 1 < text.GetLength()) AddSegment(new AtTextTxt(text.Mid(nTab + 1)));
}

void AtTextFr::BuildPromptSegments(const AtPromptHolder& prompt) {
    AddSegment(new AtTextPromptName(prompt));
    AddSegment(new AtTextTxt(": "));
    AddSegment(new AtTextPrompt(prompt));
    const CString promptName = prompt.IsNull() ? CString() : prompt.Get()->GetName();
    const CString name(ZelInsertTexts(ZelGetString(IDS_PROMPT_TEXT_NAME), promptName).c_str());
    // A unique name is sought through the report root, and without a root SetUniqueName stores
    // nothing. A frame with no parent therefore takes the name directly.
    if (GetParent() != nullptr)
        SetUniqueName(name, CString());
    else
        SetName(name);
}

void AtTextFr::ReplacePromptSegments(const CObList& prompts) {
    for (POSITION pos = m_segments.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on, so the position of the current segment is kept for SetAt below.
        POSITION at = pos;
        auto* pSegment = static_cast<AtTextSeg*>(m_segments.GetNext(pos));
        for (POSITION p = prompts.GetHeadPosition(); p != nullptr;) {
            auto* pHolder = static_cast<AtPromptHolder*>(prompts.GetNext(p));
            if (!pSegment->RefersToPrompt(*pHolder)) continue;
            // The replacement literal takes the same place in the list, so the order of the text
            // is kept. It is created before the old segment is deleted.
            m_segments.SetAt(at, new AtTextTxt(ZelGetString(IDS_REMOVED_PROMPT_TEXT)));
            delete pSegment;
            // The segment is gone now and must not be compared with further prompts.
            break;
        }
    }
}

void AtTextFr::RebindPromptsTo(AtQuery* pQuery) {
    AtPromptHolder::List* pList = pQuery != nullptr ? PromptHoldersOf(*pQuery) : nullptr;
    if (pList == nullptr) return;
    for (POSITION pos = m_segments.GetHeadPosition(); pos != nullptr;) {
        auto* pSegment = static_cast<AtTextSeg*>(m_segments.GetNext(pos));
        AtPromptHolder holder;
        pSegment->GetPromptHolder(holder);
        if (holder.IsNull()) continue;
        // Prompts are matched by name. A segment whose prompt has no namesake in the new query
        // keeps the prompt it had.
        if (AtPrompt* pPrompt = pList->FindPromptByName(holder.Get()->GetName())) pSegment->SetPrompt(pPrompt);
    }
}

void AtTextFr::CopyLiteralText(CString& text) {
    for (POSITION pos = m_segments.GetHeadPosition(); pos != nullptr;) {
        auto* pSegment = static_cast<AtTextSeg*>(m_segments.GetNext(pos));
        const CRuntimeClass* pClass = pSegment->GetRuntimeClass();
        // Only plain literals and column titles take part, by exact class. They are asked for row
        // 0, with neither an instance nor a style.
        if (pClass != AtTextTxt::GetThisClass() && pClass != AtTextColTitle::GetThisClass()) continue;
        BOOL bEditable = FALSE;
        pSegment->GetValueText(text, bEditable, 0, nullptr, this, nullptr);
    }
}

void AtTextFr::CollectColumnMediators(QMedList& list, BOOL bConditions, int nKeepDuplicates) {
    for (POSITION pos = m_segments.GetHeadPosition(); pos != nullptr;) {
        const ReportQColMediator& column = static_cast<AtTextSeg*>(m_segments.GetNext(pos))->GetColumnMediator();
        if (!column.IsBound()) continue;
        // For segments on columns A, B and A, an empty list ends up with A, B when nKeepDuplicates
        // is 0 and with A, B, A otherwise. The columns AtFrame collects come after these.
        if (nKeepDuplicates != 0 || list.Find(column) == nullptr) list.AddColumn(column);
    }
    AtFrame::CollectColumnMediators(list, bConditions, nKeepDuplicates);
}

BOOL AtTextFr::RemoveColumnReferences(const QMedList& removed, CObList& second, BOOL bDelete) {
    AtFrame::RemoveColumnReferences(removed, second, bDelete);
    BOOL bAffected = FALSE;
    for (POSITION pos = m_segments.GetHeadPosition(); pos != nullptr;) {
        POSITION at = pos;
        auto* pSegment = static_cast<AtTextSeg*>(m_segments.GetNext(pos));
        const ReportQColMediator& column = pSegment->GetColumnMediator();
        if (!column.IsBound()) continue;
        // A segment is also hit when the column associated with its own is among the removed ones.
        ReportQColMediator associated;
        column.GetAssociatedColumn(associated);
        const BOOL bHit = column.FindInMediatorList(removed) != nullptr ||
                          (associated.IsBound() && associated.FindInMediatorList(removed) != nullptr);
        if (!bHit) continue;
        bAffected = TRUE;
        if (bDelete) {
            // The position was saved before GetNext moved on, so removing this node does not
            // disturb the loop.
            m_segments.RemoveAt(at);
            delete pSegment;
        }
    }
    // When deleting, TRUE means that the frame was hit and has no segments left; otherwise it
    // means that some segment was hit. If one of two segments is hit, the result is FALSE with
    // bDelete and TRUE without it.
    return bAffected && (!bDelete || m_segments.IsEmpty());
}

void AtTextFr::ResetDataFormats() {
    for (POSITION pos = m_segments.GetHeadPosition(); pos != nullptr;) {
        CObject* pObject = m_segments.GetNext(pos);
        if (!IsKind<AtTextVal>(pObject)) continue;
        auto* pSegment = static_cast<AtTextVal*>(pObject);
        const ReportQColMediator& column = pSegment->GetColumnMediator();
        if (!column.IsBound()) continue;
        const int nType = column.GetDataType();
        // Columns with data types outside 2 to 7 keep the pattern they have.
        if (nType < 2 || nType > 7) continue;
        pSegment->SetText(PrefGetDefaultFormat(nType).GetPatternText(FALSE));
    }
}

void AtTextFr::CopyFormat(AtRepObj& other) {
    AtFrame::CopyFormat(other);
    auto* pOther = dynamic_cast<AtTextFr*>(&other);
    if (pOther == nullptr) return;
    DWORD dwKey = 0;
    // The other frame's font is taken as it looks in row 0, conditional formats included. It is
    // copied because GetFont returns a reference into a style or the other frame.
    const AtFont font(pOther->GetFont(&dwKey, TRUE));
    SetFont(font);
    SetAlignment(pOther->GetTextFlags());
}

void AtTextFr::ApplyStyleFormats(const ZVStyle& style) {
    for (POSITION pos = m_segments.GetHeadPosition(); pos != nullptr;) {
        CObject* pObject = m_segments.GetNext(pos);
        if (!IsKind<AtTextVal>(pObject)) continue;
        auto* pSegment = static_cast<AtTextVal*>(pObject);
        if (!pSegment->GetColumnMediator().IsBound()) continue;
        const int nKind = DataTypeToFormatType(pSegment->GetColumnMediator().GetDataType());
        pSegment->SetText(style.GetFormat(nKind).GetPatternText(FALSE));
    }
}

void AtTextFr::ApplyStyleFont(const ZVStyle& style) {
    // Unlike SetFont, this does not tell the parent.
    m_font = style.GetFont();
    DropGdiFont();
}

void AtTextFr::RemapReferencesDeep(ReportColumnRemap& map) {
    for (POSITION pos = m_segments.GetHeadPosition(); pos != nullptr;)
        static_cast<AtTextSeg*>(m_segments.GetNext(pos))->RemapReferences(map);
    AtFrame::RemapReferencesDeep(map);
    // Other columns mean other content, so a content size measured before no longer holds.
    ResetAutoSize();
}

void AtTextFr::RemapColumnsForQuery(ReportColumnFanOut& map, CObList& copies) {
    AtFrame::RemapColumnsForQuery(map, 0);
    // Each bound segment shows the first new column of its old one, except
    // the first segment whose old column takes several: the frame is copied
    // once for each of those, so that every new column is shown. A bound
    // segment the map does not carry leaves the frame as it is.
    BOOL bBound = FALSE;
    const ReportQColMediator* pFanOut = nullptr;  // the map's key of that column
    for (POSITION pos = m_segments.GetHeadPosition(); pos != nullptr;) {
        const ReportQColMediator column = static_cast<AtTextSeg*>(m_segments.GetNext(pos))->GetColumnMediator();
        if (!column.IsBound()) continue;
        const auto found = std::find_if(map.begin(), map.end(), [&](const auto& entry) {
            return entry.first != nullptr && *entry.first == column;
        });
        // The copies are made only after this loop, so returning here leaves the caller's list
        // without a partial result.
        if (found == map.end() || found->second.empty() || found->second.front() == nullptr) return;
        bBound = TRUE;
        if (pFanOut == nullptr && found->second.size() > 1) pFanOut = found->first;
    }
    if (!bBound) return;
    ReportColumnRemap first = FirstOfEach(map);
    // Example: with A mapped to A1, A2 and B to B1, B2, a frame showing A and B gives two copies,
    // A1 B1 and A2 B1. Without such a column the single null entry makes the loop run once, for
    // one plain copy.
    const std::vector<ReportQColMediator*> fanOut =
        pFanOut != nullptr ? map.at(pFanOut) : std::vector<ReportQColMediator*>{nullptr};
    for (ReportQColMediator* pNew : fanOut) {
        if (pFanOut != nullptr) first[pFanOut] = pNew;
        AtTextFr* pCopy = CloneAs(this, ZEL_ARCHIVE_COPY_SHARED_REFS);
        if (pCopy == nullptr) AfxThrowMemoryException();
        // The copy is remapped, not this frame, so each round starts again from the old columns.
        pCopy->RemapReferencesDeep(first);
        copies.AddTail(pCopy);
    }
}

BOOL AtTextFr::InsertObjects(CObList& objects, BOOL) {
    // Objects that are not text frames are passed over, and the result is TRUE all the same.
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;)
        if (auto* pFrame = dynamic_cast<AtTextFr*>(objects.GetNext(pos))) MergeSegmentsFrom(*pFrame, FALSE);
    return TRUE;
}

void AtTextFr::MergeSegmentsFrom(AtTextFr& other, BOOL bPrepend) {
    // Merging a frame with itself would double its segments and then remove it from the report.
    if (&other == this) return;
    // The copies are gathered first and added as a block, which keeps their order: putting A, B in
    // front of C gives A, B, C.
    CObList copies;
    for (POSITION pos = other.m_segments.GetHeadPosition(); pos != nullptr;) {
        CObject* pCopy = Clone(other.m_segments.GetNext(pos), ZEL_ARCHIVE_REPORT_OBJECT_COPY);
        if (pCopy != nullptr) copies.AddTail(pCopy);
    }
    if (bPrepend)
        m_segments.AddHead(&copies);
    else
        m_segments.AddTail(&copies);
    ResetAutoSize();
    // The other frame leaves its report.
    AtRepObj* pReport = other.GetReportFrame();
    if (pReport != nullptr && pReport != &other) {
        // The report is told through RemoveDeleted, which expects a list, so the one frame is
        // wrapped in one. This also lets other objects drop their references to it.
        CObList gone;
        gone.AddTail(&other);
        pReport->RemoveDeleted(gone);
    }
}

void AtTextFr::SetTitleText(const CString& text) {
    // Only a literal at the head is rewritten. Any other first segment stays and gets a new
    // literal in front of it.
    if (!m_segments.IsEmpty() && IsLiteral(m_segments.GetHead())) {
        static_cast<AtTextTxt*>(m_segments.GetHead())->SetLiteral(text);
        return;
    }
    m_segments.AddHead(new AtTextTxt(text));
}

BOOL AtTextFr::GetLeadingText(CString& out) {
    // On FALSE the out parameter keeps its old value.
    if (m_segments.IsEmpty() || !IsLiteral(m_segments.GetHead())) return FALSE;
    out = static_cast<AtTextTxt*>(m_segments.GetHead())->GetLiteral();
    return TRUE;
}

ReportQColMediator AtTextFr::GetSoleColumnMediator() {
    // Any count other than one gives an unbound mediator, even if just one of several segments has
    // a column.
    if (m_segments.GetCount() != 1) return ReportQColMediator();
    return static_cast<AtTextSeg*>(m_segments.GetHead())->GetColumnMediator();
}

// ---------------------------------------------------------------- editing

void AtTextFr::FillEditTokens(std::vector<TextEditToken>& tokens, DWORD dwKey) {
    for (POSITION pos = m_segments.GetHeadPosition(); pos != nullptr;) {
        auto* pSegment = static_cast<AtTextSeg*>(m_segments.GetNext(pos));
        TextEditToken token;
        // The pointer identifies the segment when the edited tokens come back to ApplyEditTokens.
        token.pSegment = pSegment;
        pSegment->GetValueText(token.text, token.bEditable, dwKey, nullptr, this, nullptr);
        tokens.push_back(token);
    }
}

void AtTextFr::ApplyEditTokens(const std::vector<TextEditToken>& tokens) {
    // The new list is built from the tokens in their order, and what stays behind in m_segments is
    // deleted. For segments T1, V, T2 and the tokens V, typed "x", T1, the result is V, a new
    // literal "x" and T1; T2 is deleted.
    CObList kept;
    for (const TextEditToken& token : tokens) {
        AtTextSeg* pSegment = token.pSegment;
        // Find compares only pointers, so a token whose segment has left the frame is recognised
        // without the segment being touched.
        POSITION pos = pSegment != nullptr ? m_segments.Find(pSegment) : nullptr;
        // A segment from elsewhere marked for adoption is taken over as it is, and from then on
        // this frame owns it.
        if (pos == nullptr && pSegment != nullptr && token.bAdopt) {
            kept.AddTail(pSegment);
            continue;
        }
        if (pos == nullptr) {
            // Typed text, or a token of a segment this frame no longer has.
            kept.AddTail(new AtTextTxt(token.text));
            continue;
        }
        // Taking the segment out here saves it from DeleteSegments below. It also means that a
        // second token naming the same segment no longer finds it.
        m_segments.RemoveAt(pos);
        // Only literals take the edited text; the other kinds keep their own source, and
        // token.text is ignored for them.
        if (IsLiteral(pSegment)) static_cast<AtTextTxt*>(pSegment)->SetLiteral(token.text);
        kept.AddTail(pSegment);
    }
    DeleteSegments();
    m_segments.AddTail(&kept);
    ResetAutoSize();
}

// ---------------------------------------------------------------- visitors and kinds

void AtTextFr::Accept(ReportObjectVisitor& visitor) { visitor.VisitTextFrame(*this); }

// Segments are not offered as child objects, so a walk through the report ends at this frame.
BiDirReportObjectIter* AtTextFr::CreateChildIterator() { return new NullBiDirReportObjectIter; }

// ---------------------------------------------------------------- flags and formats

void AtTextFr::SetAlignment(DWORD dwValue) {
    // The old alignment bits are cleared first; otherwise centre (1) followed by right (2) would
    // leave 3.
    m_wFlags = static_cast<WORD>(dwValue | (m_wFlags & ~TEXT_ALIGN_MASK));
    if (IsDefaultFormatLinked() && GetParent() != nullptr) GetParent()->OnChildFormatChanged(this);
}

void AtTextFr::SetWordWrap(BOOL bOn) {
    // The single-line flag is cleared in both cases, so switching word wrap off still leaves a
    // multi-line frame. A caller that wants a single line has to call SetMultiLine(FALSE)
    // afterwards.
    m_wFlags = static_cast<WORD>(m_wFlags & ~(TEXT_WORD_WRAP | TEXT_SINGLE_LINE));
    if (bOn) m_wFlags |= TEXT_WORD_WRAP;
}

void AtTextFr::SetMultiLine(BOOL bOn) {
    if (bOn)
        m_wFlags = static_cast<WORD>(m_wFlags & ~TEXT_SINGLE_LINE);
    else
        m_wFlags |= TEXT_SINGLE_LINE;
}

BOOL AtTextFr::HasFixedLineHeight() {
    const int nMode = GetVerticalMode();
    // Conditional formats can bring another font for some rows, and then one line height does not
    // hold for all of them.
    return (nMode == SIZE_MODE_GROW || nMode == SIZE_MODE_CONTENT) && IsSingleLine() && !HasConditionalFormats();
}

void AtTextFr::SetFont(const AtFont& font) {
    m_font = font;
    DropGdiFont();
    if (IsDefaultFormatLinked() && GetParent() != nullptr) GetParent()->OnChildFontChanged(this);
}

const AtFont& AtTextFr::GetFont(DWORD* pKey, BOOL bApplyConditions) {
    ReportQueryMediator* pMediator = bApplyConditions && HasConditionalFormats() ? FindQueryMediator() : nullptr;
    if (pMediator != nullptr) {
        for (POSITION pos = GetConditionalFormats().GetHeadPosition(); pos != nullptr;) {
            auto* pFormat = dynamic_cast<IReportConditionalFormat*>(GetConditionalFormats().GetNext(pos));
            ZVStyle* pStyle = pFormat != nullptr ? pFormat->Match(*pMediator, pKey) : nullptr;
            // The first matching style that has a font wins; matching styles without one are
            // passed over. The result is a reference to the style's own font or to m_font, so copy
            // it if either may change.
            if (pStyle != nullptr && pStyle->HasFont()) return pStyle->GetFont();
        }
    }
    return m_font;
}

void AtTextFr::SetFontFromLogFont(CDC* pDC, const LOGFONT& logFont, int nPointSize, COLORREF colour) {
    m_font.SetFromLogFont(DeviceCaps(pDC), logFont, nPointSize, colour);
    DropGdiFont();
    // The new font changes the extent of the text, so content sizes are cleared here and in the
    // anchor object before the parent is told.
    ResetAutoSize();
    AtRepObj* pAnchor = GetAnchorObject();
    if (pAnchor != nullptr && pAnchor != this) pAnchor->ResetAutoSize();
    if (IsDefaultFormatLinked() && GetParent() != nullptr) GetParent()->OnChildFontChanged(this);
}

void AtTextFr::SetBold() {
    // The device font must be dropped after each change of m_font, because GetGdiFont returns the
    // cached one without comparing it.
    m_font.SetBold();
    DropGdiFont();
}

void AtTextFr::SetItalic() {
    m_font.SetItalic();
    DropGdiFont();
}

void AtTextFr::ResetFont() {
    m_font = GetTextFrameServices()->GetDefaultReportFont();
    DropGdiFont();
}

void AtTextFr::ResetBorder() { AtRepObj::SetBorder(GetTextFrameServices()->GetDefaultTextBorder()); }
void AtTextFr::ResetPattern() { AtRepObj::SetPattern(GetTextFrameServices()->GetDefaultTextPattern()); }

BOOL AtTextFr::IsHorizontalModeAllowed(int nMode) {
    switch (nMode) {
    case SIZE_MODE_GROW:
        // The answer depends on the parent, so AdaptToParent sets the new parent before it chooses
        // modes. Multi-line frames refuse this mode and SIZE_MODE_CONTENT alike.
        return IsSingleLine() && (GetParent() == nullptr || !GetParent()->IsListFrame());
    case SIZE_MODE_CONTENT:
        return IsSingleLine();
    case SIZE_MODE_CLIENT_WIDTH:
        return FALSE;
    default:
        return AtRepObj::IsHorizontalModeAllowed(nMode);
    }
}

BOOL AtTextFr::IsVerticalModeAllowed(int nMode) {
    if (nMode == SIZE_MODE_GROW || nMode == SIZE_MODE_CONTENT) return TRUE;
    return AtRepObj::IsVerticalModeAllowed(nMode);
}

void AtTextFr::AdaptToParent(CDC* pDC, AtFrame* pNewParent) {
    AtRepObj::AdaptToParent(pDC, pNewParent);
    // An empty frame that already has a height keeps its modes and size.
    if (m_segments.IsEmpty() && GetHeight() > 0) return;
    // The modes are chosen as if the frame already sat in the new parent.
    AtFrame* pOldParent = GetParent();
    SetParent(pNewParent);
    // The destructor puts the old parent back on every way out, also when measuring throws. Until
    // then, setters called on a linked frame notify the new parent.
    struct Restore {
        AtTextFr* pFrame;
        AtFrame* pParent;
        ~Restore() { pFrame->SetParent(pParent); }
    } restore{this, pOldParent};
    if (IsMultiLine()) {
        SetVerticalMode(SIZE_MODE_GROW);
    } else if (pNewParent != nullptr && (pNewParent->IsListFrame() || pNewParent->IsKindOf(AtTitleFr::GetThisClass()))) {
        // Each mode setter zeroes its dimension once the mode is accepted, so the old width and
        // height do not survive the move.
        SetHorizontalMode(SIZE_MODE_CONTENT);
        SetVerticalMode(SIZE_MODE_GROW);
    } else if (pNewParent != nullptr && pNewParent->IsFormFrame()) {
        SetHorizontalMode(SIZE_MODE_GROW);
        SetVerticalMode(SIZE_MODE_GROW);
        int nHeight = kUnmeasuredLineHeight;
        if (pDC != nullptr) {
            // The font has to be made before measuring, since it also sets the ascent and line
            // height kept in the frame.
            GetGdiFont(pDC);
            nHeight = GetTextFrameServices()->MeasureTextHeight(pDC, *this, ZelGetString(IDS_TEXT_FRAME_NAME));
        }
        // SetHeight would turn the mode back to fixed. The call comes after SetVerticalMode, which
        // would otherwise zero this height again.
        SetHeightOnly(nHeight);
    }
}

// ---------------------------------------------------------------- instances

// The room a frame passes is the position in its client area.
InRepObj* AtTextFr::CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int, int) {
    // A frame with a query of its own shows that query's first row; the
    // caller's row is left alone.
    DWORD dwKey = pRow != nullptr ? *pRow : 0;
    ReportQueryMediator* pOwn = GetQueryMediator();
    if (pOwn != nullptr && pOwn->GetBoundQuery() != nullptr) {
        pOwn->EnsureQueryData();
        dwKey = 0;
    }
    // Without a DC nothing is measured, and no font is made for no device.
    if (pDC != nullptr) GetGdiFont(pDC);
    TextInstanceFactory& factory = GetTextInstanceFactory();
    // This call reaches AtTitleFr's override for titles, so the rest of the procedure serves both
    // classes.
    InRepObj* pInstance = CreateTextInstance(pDC, POINT{room.cx, room.cy}, &dwKey, pParent);
    try {
        factory.InitTextInstance(*pInstance, pDC, GetHorizontalMode() == SIZE_MODE_GROW,
                                 GetVerticalMode() == SIZE_MODE_GROW, nullptr);
    } catch (...) {
        // The instance is not handed to the caller yet, so it is deleted here before the exception
        // goes on.
        factory.DeleteInstance(pInstance);
        throw;
    }
    return pInstance;
}

void AtTextFr::GetExtent(CDC* pDC, DWORD dwRow, BOOL bMeasureWidth, BOOL bMeasureHeight, SIZE& rSize) {
    if (pDC != nullptr) GetGdiFont(pDC);
    rSize = MeasureTextInstance(pDC, *this, dwRow, bMeasureWidth, bMeasureHeight, nullptr);
}

InRepObj* AtTextFr::CreateTextInstance(CDC* pDC, const POINT& position, DWORD* pKey, InRepObj* pParent) {
    return GetTextInstanceFactory().CreateTextInstance(pDC, *this, position, pKey, pParent, FALSE);
}

void* AtTextFr::GetGdiFont(CDC* pDC) {
    // The font is made for the device context of the first call and returned for any later one,
    // until DropGdiFont clears it.
    if (m_pGdiFont != nullptr) return m_pGdiFont;
    LOGFONT logFont{};
    COLORREF colour = 0;
    m_font.GetLogFont(DeviceCaps(pDC), &logFont, nullptr, &colour);
    // The colour comes from the font description and is refreshed only when the device font is
    // made.
    m_textColour = colour;
    const TextFontMetrics metrics = GetTextFrameServices()->FindOrAddFont(pDC, logFont);
    m_pGdiFont = metrics.hFont;
    m_nAscent = metrics.nAscent;
    m_nLineHeight = metrics.nHeight;
    return m_pGdiFont;
}

void* AtTextFr::ResolveRowFormat(CDC* pDC, LOGFONT* pLogFont, int* pPointSize, COLORREF* pColour, DWORD* pKey,
                                 BOOL bIgnoreConditions) {
    ReportQueryMediator* pMediator = !bIgnoreConditions && HasConditionalFormats() ? FindQueryMediator() : nullptr;
    if (pMediator != nullptr) {
        for (POSITION pos = GetConditionalFormats().GetHeadPosition(); pos != nullptr;) {
            auto* pFormat = dynamic_cast<IReportConditionalFormat*>(GetConditionalFormats().GetNext(pos));
            const ZVStyle* pStyle = pFormat != nullptr ? pFormat->Match(*pMediator, pKey) : nullptr;
            if (pStyle == nullptr || !pStyle->HasFont()) continue;
            const IFontDeviceCaps* pCaps = DeviceCaps(pDC);
            // The caller's out parameters are filled from the style. A separate LOGFONT is used
            // for the font lookup because the caller may pass no LOGFONT of its own.
            pStyle->GetFont().GetLogFont(pCaps, pLogFont, pPointSize, pColour);
            LOGFONT logFont{};
            pStyle->GetFont().GetLogFont(pCaps, &logFont, nullptr, nullptr);
            // The style's font is not stored in m_pGdiFont: it holds for this row, while the
            // cached one belongs to m_font.
            return GetTextFrameServices()->FindOrAddFont(pDC, logFont).hFont;
        }
    }
    // This has to run before m_textColour is read below, because making the font sets that colour.
    void* pFont = GetGdiFont(pDC);
    if (pLogFont != nullptr) {
        m_font.GetLogFont(DeviceCaps(pDC), pLogFont, nullptr, nullptr);
        // The frame's own point size is given only together with a LOGFONT; without one,
        // *pPointSize keeps its old value.
        if (pPointSize != nullptr) *pPointSize = m_font.GetPointSize();
    }
    if (pColour != nullptr) *pColour = m_textColour;
    return pFont;
}

// ---------------------------------------------------------------- AtTitleFr

AtTitleFr::AtTitleFr() {
    // The AtTextFr constructor has already given a size of 100 by 100 and the text border and
    // pattern. They are replaced by an empty size and the title's own border and pattern.
    InitDefaults(SIZE{0, 0});
    ResetBorder();
    ResetPattern();
}

AtTitleFr::AtTitleFr(AtTitledEntry* pEntry) : AtTitleFr() {
    // The mode is set before m_pEntry is stored. Once the entry is there, GetAnchorObject returns
    // the titled object and SetVerticalMode would change that object's mode as well.
    SetVerticalMode(SIZE_MODE_GROW);
    SetAlignment(kAlignCentre);
    SetMultiLine(TRUE);
    m_pEntry = pEntry;
    if (pEntry == nullptr) return;
    if (AtRepObj* pObject = pEntry->GetEntryObject()) SetFormatRole(pObject->GetFormatRole());
    AddSegment(new AtTextColTitle(pEntry));
    SetName(pEntry->GetTitleText());
}

void AtTitleFr::Serialize(MFCArchive& ar) {
    // The entry comes after the whole text frame part, in writing and in reading.
    AtTextFr::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteObject(m_pEntry);
        return;
    }
    // A title of a report older than build 15107 titles no column.
    m_pEntry = IsFileBuildOlderThan(ar, ZEL_BUILD_TITLE_ENTRY) ? nullptr : ReadTypedObject<AtTitledEntry>(ar);
}

void AtTitleFr::SetKindCode(int nCode) {
    // The kind code belongs to the titled object. Without one the value is dropped, and
    // GetKindCode answers 2.
    if (m_pEntry != nullptr && m_pEntry->GetEntryObject() != nullptr) m_pEntry->GetEntryObject()->SetKindCode(nCode);
}

int AtTitleFr::GetKindCode() {
    if (m_pEntry == nullptr || m_pEntry->GetEntryObject() == nullptr) return 2;
    return m_pEntry->GetEntryObject()->GetKindCode();
}

InRepObj* AtTitleFr::CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int nPagingMode,
                                    int nExtra) {
    InRepObj* pInstance = AtTextFr::CreateInstance(pDC, room, pRow, pParent, nPagingMode, nExtra);
    // Only an entry with an empty title needs the extra step; otherwise the instance keeps the
    // height it was given.
    if (m_pEntry == nullptr || !m_pEntry->GetTitleText().IsEmpty()) return pInstance;
    // An empty title is as high as one showing "A". The passing instance
    // shows "A" itself: the entry's title (and whether the user set it) is
    // never touched to measure it.
    TextInstanceFactory& factory = GetTextInstanceFactory();
    try {
        const CString letter("A");
        const SIZE size = MeasureTextInstance(pDC, *this, pRow != nullptr ? *pRow : 0,
                                              GetHorizontalMode() == SIZE_MODE_GROW,
                                              GetVerticalMode() == SIZE_MODE_GROW, &letter);
        // Only the measured height is used; the measured width is dropped.
        factory.SetInstanceHeight(*pInstance, size.cy);
    } catch (...) {
        factory.DeleteInstance(pInstance);
        throw;
    }
    return pInstance;
}

InRepObj* AtTitleFr::CreateTextInstance(CDC* pDC, const POINT& position, DWORD* pKey, InRepObj* pParent) {
    return GetTextInstanceFactory().CreateTextInstance(pDC, *this, position, pKey, pParent, TRUE);
}

void AtTitleFr::Accept(ReportObjectVisitor& visitor) { visitor.VisitTitleFrame(*this); }

void AtTitleFr::ResetBorder() { AtRepObj::SetBorder(GetTextFrameServices()->GetDefaultTitleBorder()); }
void AtTitleFr::ResetPattern() { AtRepObj::SetPattern(GetTextFrameServices()->GetDefaultTitlePattern()); }

// Sizes and modes set on a title pass through this to the titled object. Returning this means that
// there is no other anchor, which the setters check before passing anything on.
AtRepObj* AtTitleFr::GetAnchorObject() {
    AtRepObj* pObject = m_pEntry != nullptr ? m_pEntry->GetEntryObject() : nullptr;
    return pObject != nullptr ? pObject : this;
}

void AtTitleFr::CollectColumnMediators(QMedList& list, BOOL bConditions, int nKeepDuplicates) {
    AtRepObj* pObject = m_pEntry != nullptr ? m_pEntry->GetEntryObject() : nullptr;
    // The titled object's columns come first in the list. An object that is this title itself is
    // left out, as the call would repeat without end.
    if (pObject != nullptr && pObject != this) pObject->CollectColumnMediators(list, bConditions, nKeepDuplicates);
    AtTextFr::CollectColumnMediators(list, bConditions, nKeepDuplicates);
}

AtRepObj* AtTitleFr::GetTitleOwner() { return m_pEntry != nullptr ? m_pEntry->GetEntryObject() : nullptr; }

void AtTitleFr::ApplyEditTokens(const std::vector<TextEditToken>& tokens) {
    if (m_pEntry == nullptr) return;
    // An edit changes the entry's title and leaves the segments alone. Only the first token's text
    // counts, and no tokens at all give an empty title.
    m_pEntry->SetTitleText(tokens.empty() ? CString() : tokens.front().text, TRUE);
}

void AtTitleFr::SetTitledEntry(AtTitledEntry* pEntry) {
    m_pEntry = pEntry;
    for (POSITION pos = GetSegments().GetHeadPosition(); pos != nullptr;) {
        CObject* pSegment = GetSegments().GetNext(pos);
        // The title segments keep a pointer to the entry themselves, so they have to change
        // together with m_pEntry; otherwise the frame would still show the old entry's title.
        if (IsKind<AtTextColTitle>(pSegment)) static_cast<AtTextColTitle*>(pSegment)->SetEntry(pEntry);
    }
}
