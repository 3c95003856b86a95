/*
 * Builds and writes list text cells that share one counted shape, so the checks on the frame,
 * border and pattern are made once rather than per cell. ListTextCellShape::Of decides whether a
 * frame qualifies and returns an empty reference if not; the cell constructor needs a filled one.
 * The first cell written as HTML stores its opening and closing markup in the shape, and later
 * cells of equal width add only their text. Texts made from row bytes are kept in the shape too,
 * so repeated values skip formatting.
 */
#include "output/instances/InListTextCell.h"

#include "output/instances/HtmlOutput.h"
#include "output/instances/PropertyDrawing.h"
#include "output/instances/RecycledBlocks.h"
#include "output/instances/StaticTls.h"

#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "layout/props/AtBorder.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"
#include "data/memory/TableBuffer.h"

#include "AtQCol.h"

#include "GdiDC.h"

#include <typeinfo>

namespace {

// One side with a nonzero width on this device is enough; the test stops at the first found.
bool BorderTakesRoom(const AtBorder& border, const CDC& dc) {
    return LineDeviceWidthX(border.GetSide(BORDER_SIDE_LEFT), dc) != 0 ||
           LineDeviceWidthY(border.GetSide(BORDER_SIDE_TOP), dc) != 0 ||
           LineDeviceWidthX(border.GetSide(BORDER_SIDE_RIGHT), dc) != 0 ||
           LineDeviceWidthY(border.GetSide(BORDER_SIDE_BOTTOM), dc) != 0;
}

}  // namespace

ListTextCellShapeRef ListTextCellShape::Of(CDC* pDC, AtRepObj& body, InRepObj& first) {
    // Exactly a text frame and its own instance: titles, crosstab cells and
    // the instances another factory makes keep their own ways.
    if (pDC == nullptr || typeid(body) != typeid(AtTextFr) || typeid(first) != typeid(InTextFr))
        return ListTextCellShapeRef();
    auto& frame = static_cast<AtTextFr&>(body);
    // The shape carries one border, pattern and font for its cells, which formats varying by row
    // would break.
    if (frame.HasConditionalFormats() || first.IsHidden()) return ListTextCellShapeRef();
    ReportQueryMediator* pOwn = frame.GetQueryMediator();
    if (pOwn != nullptr && pOwn->GetBoundQuery() != nullptr) return ListTextCellShapeRef();
    // Of the two growing directions only height can pass, and then only with a fixed line height.
    const int nHorizontal = frame.GetHorizontalMode();
    const int nVertical = frame.GetVerticalMode();
    if (nHorizontal == SIZE_MODE_PARENT || nHorizontal == SIZE_MODE_CLIENT_WIDTH || nHorizontal == SIZE_MODE_GROW ||
        nVertical == SIZE_MODE_PARENT)
        return ListTextCellShapeRef();
    // A growing height is measured unless it is one line of the font's.
    const BOOL bGrowHeight = nVertical == SIZE_MODE_GROW;
    if (bGrowHeight && !frame.HasFixedLineHeight()) return ListTextCellShapeRef();

    ListTextCellShapeRef pShape(new ListTextCellShape);
    pShape->pFrame = &frame;
    // Border and pattern come from the first instance and are handed unchanged to each cell built
    // on this shape.
    pShape->pBorder = first.GetBorder();
    pShape->pPattern = first.GetPattern();
    pShape->bBorderWidth = pShape->pBorder != nullptr && BorderTakesRoom(*pShape->pBorder, *pDC);
    pShape->bGrowHeight = bGrowHeight;
    // One value of a column, its text made from its bytes in the row alone
    // (not a large value, nor a report value of another kind).
    const CObList& segments = frame.GetSegments();
    // With several segments, or one that fails the tests below, pValueColumn is not set here and
    // GetValueText falls back to GetText.
    if (segments.GetCount() == 1) {
        CObject* pSegment = segments.GetHead();
        if (typeid(*pSegment) == typeid(AtTextVal)) {
            const ReportQColMediator& column = static_cast<AtTextVal*>(pSegment)->GetColumnMediator();
            const AtQCol* pColumn = column.IsBound() ? column.GetQCol() : nullptr;
            if (pColumn != nullptr && pColumn->IsTextOfRowValue() && pColumn->GetBufferLength() > 0)
                pShape->pValueColumn = pColumn;
        }
    }
    return pShape;
}

InListTextCell::InListTextCell(CDC* pDC, const ListTextCellShapeRef& shape, const POINT& position, DWORD dwKey,
                               InRepObj* pParent)
    : m_pShape(shape) {
    ListTextCellShape& own = *m_pShape;
    // The font the frame makes its instances with (kept by the frame).
    own.pFrame->GetGdiFont(pDC);
    // Binding comes before InitInstance, which then works on a cell that already has its frame,
    // position, key and border.
    BindUnconditioned(pDC, own.pFrame, position, dwKey, pParent, own.pBorder, own.pPattern, own.bBorderWidth);
    InitInstance(pDC, FALSE, own.bGrowHeight, nullptr);
}

using ListTextCellBlocks = RecycledBlocks<sizeof(InListTextCell)>;

void* InListTextCell::operator new(std::size_t nSize) { return ListTextCellBlocks::Take(nSize); }

void InListTextCell::operator delete(void* pBlock, std::size_t nSize) noexcept { ListTextCellBlocks::Give(pBlock, nSize); }

void InListTextCell::WriteHtmlCell(IHtmlOutput& writer) {
    // A table of contents anchors or links the cell: the full cell's work.
    if (writer.IsCollectingTocAnchors() || writer.IsWritingTocTable()) return InTextFr::WriteHtmlCell(writer);
    ListTextCellShape& shape = *m_pShape;
    if (!shape.bHtmlMade) {
        AppendHtmlCellOpening(shape.htmlOpening);
        // A local copy is needed because GetFont takes the key's address. Any row's key serves,
        // since frames with conditional formats get no shape.
        DWORD dwKey = GetKey();
        const AtFont& font = GetTextFrame()->GetFont(&dwKey, TRUE);
        AppendHtmlFontOpening(shape.htmlOpening, font);
        AppendHtmlFontClosing(shape.htmlClosing, font);
        // The font must close before the table cell does, so the tag is appended last.
        shape.htmlClosing += "</td>\n";
        shape.nHtmlWidth = GetWidth();
        shape.bHtmlMade = true;
    }
    // The kept opening belongs to one width: if the first cell was 100 wide, a cell of 120 is
    // written the full way.
    if (GetWidth() != shape.nHtmlWidth) return InTextFr::WriteHtmlCell(writer);
    std::ostream& out = writer.GetStream();
    // The buffer lives as long as the thread, so its capacity is reused; assign discards the
    // previous cell's content.
    ZEL_STATIC_TLS thread_local std::string cell;
    cell.assign(shape.htmlOpening);
    AppendHtmlText(writer, cell, GetValueText());
    cell += shape.htmlClosing;
    PutHtmlBytes(out, cell);
    CheckHtmlStream(out);
}

const CString& InListTextCell::GetValueText() {
    ListTextCellShape& shape = *m_pShape;
    if (shape.pValueColumn == nullptr) return GetText();
    BOOL bNull = TRUE;
    // GetValuePointer also sets bNull. A null pointer means no bytes to look up, so the text is
    // made directly.
    const BYTE* pValue = shape.pValueColumn->GetValuePointer(GetKey(), bNull, CTableBuffer::kRead);
    if (pValue == nullptr) return GetText();
    // The lookup key is the whole column buffer: a 10-byte column gives 10 bytes, zeros included.
    // A null value gives an empty key, with the flag passed beside it.
    const std::string_view bytes =
        bNull ? std::string_view()
              : std::string_view(reinterpret_cast<const char*>(pValue),
                                 static_cast<size_t>(shape.pValueColumn->GetBufferLength()));
    if (const CString* pText = shape.recentTexts.Find(bytes, bNull != FALSE)) return *pText;
    // Making the text may page the rows: the value's bytes are kept first.
    const std::string value(bytes);
    // From here on, the bytes view must not be used; only the copy in value is.
    const CString& text = GetText();
    return shape.recentTexts.Keep(value, bNull != FALSE, text);
}

// ---- the counted hold ----

ListTextCellShapeRef::ListTextCellShapeRef(ListTextCellShape* pShape) : m_pShape(pShape) {
    if (m_pShape != nullptr) ++m_pShape->nHolds;
}

ListTextCellShapeRef::ListTextCellShapeRef(const ListTextCellShapeRef& other) : m_pShape(other.m_pShape) {
    if (m_pShape != nullptr) ++m_pShape->nHolds;
}

ListTextCellShapeRef& ListTextCellShapeRef::operator=(const ListTextCellShapeRef& other) {
    // The new hold is taken before the old one is released. On self-assignment a count of 1 goes
    // to 2 and back to 1, so the shape survives.
    if (other.m_pShape != nullptr) ++other.m_pShape->nHolds;
    Release();
    m_pShape = other.m_pShape;
    return *this;
}

ListTextCellShapeRef& ListTextCellShapeRef::operator=(ListTextCellShapeRef&& other) noexcept {
    // A move transfers the hold without touching the count; without this test, moving onto itself
    // would release the shape and then lose it.
    if (this != &other) {
        Release();
        m_pShape = other.m_pShape;
        other.m_pShape = nullptr;
    }
    return *this;
}

ListTextCellShapeRef::~ListTextCellShapeRef() { Release(); }

void ListTextCellShapeRef::Release() {
    // The last holder deletes the shape. Clearing the pointer afterwards makes a second Release
    // harmless.
    if (m_pShape != nullptr && --m_pShape->nHolds == 0) delete m_pShape;
    m_pShape = nullptr;
}
