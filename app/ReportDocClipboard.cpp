/*
 * Turns a selection, edited text, an expression or rows of a query into bytes and stores them in
 * the caller's ClipboardData. The private formats go through TransferBytes, which runs an MFC
 * archive over a memory file in the transfer mode; report objects and text segments both start
 * with a clipboard header, so a reader meets the same layout in either. Row copies take another
 * path: a ReportDataClip is built from objects, row numbers or an item name, and its Render
 * fetches the rows and writes plain text. The two format numbers are process-wide state, set by
 * RegisterReportClipboardFormats before the Put functions use them.
 */
#include "ReportDocClipboard.h"

#include "ArchiveMode.h"
#include "AtExpr.h"
#include "CFile.h"
#include "ClipboardFormats.h"
#include "MFCArchive.h"
#include "ProcessController.h"
#include "ZelTextIds.h"
#include "ZelStrings.h"
#include "layout/model/AtRepObj.h"
#include "layout/model/AtXTitle.h"
#include "layout/props/AtAlign.h"
#include "query/AtQCol.h"
#include "query/mediators/ClipboardHeader.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <unordered_set>

namespace {

// The formats' numbers, kept once the first document registered them.
UINT g_nReportObjectFormat = 0;
UINT g_nTextSegFormat = 0;

// The bytes an archive in the transfer mode writes (4096-byte buffer).
template <class Fn>
ClipboardData::Bytes TransferBytes(Fn&& write) {
    // The inner block ends before the bytes are read: closing the archive flushes what its
    // 4096-byte buffer still holds into the file, and the mode scope then ends. Read any earlier,
    // the tail of the data could be missing.
    CMemFile file;
    {
        // Stands before the archive and around the whole write, so that everything written by the
        // callback is stored in the transfer mode.
        ArchiveModeScope mode(ZEL_ARCHIVE_TRANSFER);
        MFCArchive ar(&file, CArchive::store, 4096);
        write(ar);
        ar.Close();
    }
    const BYTE* p = file.GetData();
    return ClipboardData::Bytes(p, p + file.GetLength());
}

// Compares addresses, not contents. The const_cast is there only because Find takes a non-const
// pointer; the object is not changed.
BOOL ListHolds(const CObList& list, const CObject* pObject) { return list.Find(const_cast<CObject*>(pObject)) != nullptr; }

// A crosstab title stands for the column objects of the leaf titles under
// it, appended at the end.
void ExpandCrosstabTitles(const CObList& selected, CObList& expanded) {
    // Column objects are gathered apart and appended after the loop. A selection of title T (over
    // columns A and B), then field F, expands to F, A, B, so plain objects keep their order and
    // come first.
    CObList columns;
    for (POSITION pos = selected.GetHeadPosition(); pos != nullptr;) {
        CObject* pObject = selected.GetNext(pos);
        auto* pTitle = dynamic_cast<AtXTitleFr*>(pObject);
        if (pTitle == nullptr) {
            expanded.AddTail(pObject);
            continue;
        }
        // CollectTitles gives the leaf titles under this one; a leaf without a column object adds
        // nothing. Columns reached through two selected titles appear twice here, and
        // PutReportObjects drops the repeat.
        CObList leaves;
        pTitle->CollectTitles(leaves);
        for (POSITION leaf = leaves.GetHeadPosition(); leaf != nullptr;)
            if (AtRepObj* pColumn = static_cast<AtXTitleFr*>(leaves.GetNext(leaf))->GetFirstColumnObject())
                columns.AddTail(pColumn);
    }
    // This AddTail overload takes a list and appends its elements, not the list as one element.
    expanded.AddTail(&columns);
}

}  // namespace

UINT GetReportObjectClipboardFormat() { return g_nReportObjectFormat; }
UINT GetTextSegClipboardFormat() { return g_nTextSegFormat; }

BOOL RegisterReportClipboardFormats() {
    // Only when both numbers are set is there nothing to do. If either came back 0, the next call
    // registers both again.
    if (g_nReportObjectFormat != 0 && g_nTextSegFormat != 0) return FALSE;
    g_nReportObjectFormat = ZelRegisterClipboardFormat(kReportObjectClipboardFormat);
    g_nTextSegFormat = ZelRegisterClipboardFormat(kTextSegClipboardFormat);
    return TRUE;
}

UINT RegisterExpressionClipboardFormat() { return ZelRegisterClipboardFormat(kExpressionClipboardFormat); }

// Works in three passes: expand the selection, reduce it to distinct owners while filling the
// header with their queries, then gather every object those owners carry. The bytes are written
// last, because the header precedes the objects in the stream and must be complete by then.
void PutReportObjects(ClipboardData& data, const CObList& selected,
                      const std::vector<const ReportQueryMediator*>& activeReportQueries) {
    RegisterReportClipboardFormats();
    CObList expanded;
    ExpandCrosstabTitles(selected, expanded);
    CClipboardHeader header;
    CObList copies;
    for (POSITION pos = expanded.GetHeadPosition(); pos != nullptr;) {
        auto* pObject = dynamic_cast<AtRepObj*>(expanded.GetNext(pos));
        if (pObject == nullptr) continue;
        AtRepObj* pOwner = pObject->GetTitleOwner();
        // A title and its owner, or two titles of one owner, lead to the same pOwner, which is
        // copied once. An object without an owner is left out.
        if (pOwner == nullptr || ListHolds(copies, pOwner)) continue;
        copies.AddTail(pOwner);
        QMedList columns;
        pOwner->CollectColumnMediators(columns, FALSE, 0);
        const BOOL bOwnQuery = pOwner->GetOwnQueryMediator().GetBoundQuery() != nullptr;
        // An object whose mediator is missing or has no query is still copied; it just adds no
        // entry to the header.
        if (ReportQueryMediator* pQuery = pOwner->FindQueryMediator(); pQuery != nullptr && pQuery->GetQuery() != nullptr)
            header.AddQuery(*pQuery, columns, bOwnQuery, activeReportQueries);
    }
    // An alignment against an object the copy does not carry names nothing
    // a paste holds: the copy lets go of it rather than writing it in full
    // with no owner, which a paste refuses as damage.
    std::unordered_set<const ZelObject*> carried;
    for (POSITION pos = copies.GetHeadPosition(); pos != nullptr;) {
        CObList owned;
        static_cast<AtRepObj*>(copies.GetNext(pos))->CollectObjects(owned);
        // The cast to AtRepObj lets the compiler convert to the ZelObject address the set is keyed
        // by; the list itself holds plain CObject pointers.
        for (POSITION at = owned.GetHeadPosition(); at != nullptr;)
            carried.insert(static_cast<AtRepObj*>(owned.GetNext(at)));
    }
    // Has to be alive while the lambda below serializes the copies, so it is a local that lasts to
    // the end of the function.
    ReportClipboardWriteScope detached(carried);
    data.Set(g_nReportObjectFormat, TransferBytes([&](MFCArchive& ar) {
                 header.Serialize(ar);
                 SerializeObList(ar, copies);
             }));
}

void PutTextSegments(ClipboardData& data, const CObList& segments, const CString& text) {
    RegisterReportClipboardFormats();
    // The plain text goes in first and whatever the segments are, so an empty segment list still
    // leaves CF_TEXT.
    data.SetText(text.GetString());
    if (segments.IsEmpty()) return;
    CObList copy;
    // Appends the segments' pointers to a local list, which is what gets serialized; the caller's
    // list stays as it was.
    copy.AddTail(const_cast<CObList*>(&segments));
    data.Set(g_nTextSegFormat, TransferBytes([&](MFCArchive& ar) {
                 CClipboardHeader empty;
                 empty.Serialize(ar);
                 SerializeObList(ar, copy);
             }));
}

void PutExpression(ClipboardData& data, AtExpr& expr) {
    CString text;
    expr.GetDisplayText(text);
    data.SetText(text.GetString());
    // The format is registered by name at each call, so this does not depend on
    // RegisterExpressionClipboardFormat having run.
    const UINT nFormat = ZelRegisterClipboardFormat(kExpressionClipboardFormat);
    data.Set(nFormat, TransferBytes([&](MFCArchive& ar) { expr.Serialize(ar); }));
}

void PutObjectNotAvailableText(ClipboardData& data) { data.SetText("Object Not Available\r\n"); }

CString MakePageItemName(const CString& pageLabel) {
    CString name("Image P");
    name += pageLabel.IsEmpty() ? CString("1") : pageLabel;
    return name;
}

// Tested from the strongest name down: an object that is both a picture and a bitmap is named
// "Bitmap", and one with none of the three flags gets an empty name.
CString MakeObjectItemName(BOOL bPicture, BOOL bBitmap, BOOL bText) {
    if (bText) return CString("Text");
    if (bBitmap) return CString("Bitmap");
    if (bPicture) return CString("Picture");
    return CString();
}

// ---------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------

ReportDataClip ReportDataClip::FromObjects(const ReportQueryMediator& query, const CObList& objects, DWORD dwFirst,
                                           DWORD dwLast, BOOL bHeaderRow) {
    std::vector<int> columns;
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
        auto* pObject = dynamic_cast<AtRepObj*>(objects.GetNext(pos));
        if (pObject == nullptr) continue;
        QMedList mediators;
        pObject->CollectColumnMediators(mediators, FALSE, 0);
        if (mediators.IsEmpty()) continue;
        // The object's own column: the first it shows.
        const int nIndex = query.IndexOfColumn(*static_cast<ReportQColMediator*>(mediators.GetHead()));
        // IndexOfColumn counts from 1 here, and a result of 0 or less means the column is not the
        // query's. A third column gives 3 and is kept as index 2.
        if (nIndex > 0) columns.push_back(nIndex - 1);
    }
    return ReportDataClip(std::move(columns), dwFirst, dwLast, bHeaderRow);
}

ReportDataClip ReportDataClip::FromRowNumbers(std::vector<int> columns, DWORD dwOne, DWORD dwOther) {
    // Rows 10 and 1 become the range 0 to 9. A 0 stays 0, since decrementing it would wrap to
    // 0xFFFFFFFF, which is kAllRows.
    DWORD dwFirst = std::min(dwOne, dwOther);
    DWORD dwLast = std::max(dwOne, dwOther);
    if (dwFirst != 0) --dwFirst;
    if (dwLast != 0) --dwLast;
    return ReportDataClip(std::move(columns), dwFirst, dwLast, TRUE);
}

ReportDataClip ReportDataClip::FromItemName(const char* lpszName) {
    const std::string name = lpszName != nullptr ? lpszName : "";
    std::vector<int> columns;
    DWORD dwFirst = 0;
    DWORD dwLast = kAllRows;
    // Reads the digits from a position and sets end just past them. The end equal to the start
    // means there was no number, which callers need to tell from a written 0.
    auto numberAt = [&](size_t at, size_t& end) -> unsigned long {
        end = at;
        while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end]))) ++end;
        return end > at ? std::strtoul(name.substr(at, end - at).c_str(), nullptr, 10) : 0;
    };
    // "DATA C0 C2|1:10" splits at the bar into columns 0 and 2, first row 1 and last row 10; the
    // numbers are taken as 0-based. Without a bar the whole name is searched for columns and the
    // range stays at all rows.
    const size_t bar = name.find('|');
    const std::string columnPart = name.substr(0, bar);
    for (size_t at = 0; (at = columnPart.find('C', at)) != std::string::npos;) {
        size_t end = 0;
        const unsigned long nIndex = numberAt(at + 1, end);
        // A number too large for a column index names none.
        if (end > at + 1 && nIndex <= 0x7FFFFFFF) columns.push_back(static_cast<int>(nIndex));
        at = end > at ? end : at + 1;
    }
    if (bar != std::string::npos) {
        size_t end = 0;
        dwFirst = static_cast<DWORD>(numberAt(bar + 1, end));
        const size_t colon = name.find(':', bar);
        if (colon != std::string::npos) {
            size_t lastEnd = 0;
            const unsigned long nLast = numberAt(colon + 1, lastEnd);
            if (lastEnd > colon + 1) dwLast = static_cast<DWORD>(nLast);
        }
    }
    return ReportDataClip(std::move(columns), dwFirst, dwLast, FALSE);
}

CString ReportDataClip::GetItemName() const {
    std::string name = "DATA";
    for (int nIndex : m_columns) name += " C" + std::to_string(nIndex);
    // An open range is written as 4294967295, which FromItemName reads back as kAllRows. The
    // header-row choice is not part of the name.
    name += "|" + std::to_string(m_dwFirst) + ":" + std::to_string(m_dwLast);
    return CString(name.c_str());
}

BOOL ReportDataClip::Render(const ReportQueryMediator& query, ClipboardData& data, ReportDataCopyResult& result) const {
    // Reset before any return, so a caller that gets FALSE also finds bRendered FALSE and no rows.
    result = ReportDataCopyResult{};
    if (m_columns.empty()) return FALSE;
    QMedList columns;
    for (int nIndex : m_columns) query.GetColumnAt(nIndex, columns);
    if (columns.IsEmpty()) return FALSE;

    ProcessControllerScope controller(ProcessControllerInfo(1, TRUE, TRUE, TRUE, nullptr, 0));
    ShowProcessStatusId(IDS_CLIPBOARD_COPYING_ROWS);
    const std::string prefix = ZelGetString(IDS_CLIPBOARD_ROWS_SO_FAR);
    std::string text;
    // Writes one line: a tab before each column but the first, then CR LF. The names line and the
    // value lines share it, so they have the same number of fields.
    auto eachColumn = [&](auto&& fn) {
        bool bFirst = true;
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
            if (!bFirst) text += '\t';
            bFirst = false;
            fn(*static_cast<ReportQColMediator*>(columns.GetNext(pos)));
        }
        text += "\r\n";
    };
    if (m_bHeaderRow) eachColumn([&](const ReportQColMediator& column) { text += column.GetName().GetString(); });

    DWORD dwRow = 0;
    BOOL bFetched = query.FetchFirstRow(dwRow);
    // Rows before the first one asked for are stepped over, not written.
    DWORD dwCount = 0;
    BOOL bGoOn = TRUE;
    while (bFetched && dwRow <= m_dwLast) {
        // Asked for skipped rows too, so the user can also stop while a far first row is being
        // reached.
        bGoOn = ContinueProcess();
        if (!bGoOn) break;
        if (dwRow >= m_dwFirst) {
            eachColumn([&](const ReportQColMediator& column) {
                CString value;
                // A column without a query column leaves its field empty; the tab is still written
                // and later values stay in place.
                if (AtQCol* pColumn = column.GetQCol()) pColumn->GetFormattedValueText(dwRow, value, FALSE, TRUE);
                text += value.GetString();
            });
            ++dwCount;
            // Shows 1 to 9, then 10, 20, 30 and so on, so long copies do not update the status for
            // each row.
            if (dwCount < 10 || dwCount % 10 == 0) ShowProcessStatus((prefix + std::to_string(dwCount)).c_str());
        }
        // With kAllRows the loop's range test holds for every DWORD, so the largest row number
        // needs its own way out.
        if (dwRow == 0xFFFFFFFF) break;
        DWORD dwNext = 0;
        bFetched = query.FetchNextRow(dwRow, dwNext, FALSE);
        dwRow = dwNext;
    }
    // Reached after a stop as well, with the rows written so far. A query without rows still sets
    // CF_TEXT, holding the names line if asked for and the closing NUL.
    ClipboardData::Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    data.Set(CF_TEXT, std::move(bytes));
    result.bRendered = TRUE;
    result.dwRows = dwCount;
    result.bStopped = bGoOn ? FALSE : TRUE;
    result.message = (ZelGetString(bGoOn ? IDS_CLIPBOARD_COPY_DONE : IDS_CLIPBOARD_COPY_STOPPED) +
                      std::to_string(dwCount))
                         .c_str();
    return TRUE;
}
