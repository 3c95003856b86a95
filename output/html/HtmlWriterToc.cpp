// The tables of contents of an HTML publish run: by page number (a link to
// every body file) and by column values (every listed value of a page
// linked to its anchor in the page's body file).
#include "output/html/HtmlWriter.h"

#include "output/instances/HtmlText.h"
#include "output/instances/InRepObj.h"

#include "layout/model/AtRepObj.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQueryMediator.h"

#include <algorithm>

namespace {

std::string Url(std::string_view text) { return HtmlEscape(text, HtmlContext::Url); }

// The grouping kind of an associated column.
constexpr int kAssociatedColumn = 2;

// The group break level of the column's query at the row; a column without
// a query breaks nowhere.
BYTE GroupBreakLevel(const ReportQColMediator& column, DWORD dwRow) {
    // The test on the query comes first, so the break level is asked for only where there is a
    // query. A result of 0 means that no group starts at this row.
    const ReportQueryMediator query = column.GetQueryMediator();
    return query.GetQuery() != nullptr ? query.GetGroupBreakLevel(dwRow) : 0;
}

}  // namespace

void HtmlWriter::OpenTocStream(HtmlFile& file, const std::string& name, bool bTocMarker) {
    file.Open(MakeDirPath(name));
    WritePageHead(file.Stream(), m_tocTitle, bTocMarker, nullptr);
}

// The name m_tocFileName leads to the contents in every case: with both tables it is a frameset
// over them, otherwise the one table itself. The tables stay open after their heading row, because
// WriteTocTable appends rows to the column table as pages arrive.
void HtmlWriter::WriteTocFiles() {
    m_tocFileName = m_baseName + "_toc.htm";
    if (HasPageToc() && HasColumnToc()) {
        const std::string columnName = m_baseName + "_ctoc.htm";
        const std::string pageName = m_baseName + "_ptoc.htm";
        // A local file, since the frameset is complete here and is closed at once; the two tables
        // are members because they receive rows later.
        HtmlFile tocFile;
        OpenTocStream(tocFile, m_tocFileName, true);
        OpenTocStream(m_columnToc, columnName, false);
        OpenTocStream(m_pageToc, pageName, false);
        std::ostream& out = tocFile.Stream();
        // Linked contents split the window into left and right halves, contents in a frame into
        // upper and lower ones.
        out << "<frameset" << (m_bTocLinked ? " cols=" : " rows=") << "\"50%,*\">\n";
        out << "<frame src=\"" << Url(columnName) << "\">\n";
        out << "<frame src=\"" << Url(pageName) << "\">\n";
        out << "</frameset>\n</html>\n";
        CheckHtmlStream(out);
        tocFile.Close();
    } else if (HasColumnToc()) {
        OpenTocStream(m_columnToc, m_tocFileName, true);
    } else {
        OpenTocStream(m_pageToc, m_tocFileName, true);
    }
    if (HasColumnToc()) {
        std::ostream& out = m_columnToc.Stream();
        out << "<body>\n<table border=1>\n<tr>\n";
        for (const ReportQColMediator& column : m_tocColumns)
            out << "<th>" << HtmlEscape(column.GetName().GetString(), HtmlContext::Text) << "</th>\n";
        out << "</tr>\n";
        CheckHtmlStream(out);
    }
    if (HasPageToc()) {
        std::ostream& out = m_pageToc.Stream();
        out << "<body>\n<table border=1>\n<tr>\n";
        out << "<th>" << HtmlEscape(m_pageColumnHeading, HtmlContext::Text) << "</th>\n";
        out << "</tr>\n";
        CheckHtmlStream(out);
    }
}

bool HtmlWriter::IsTocColumn(const ReportQColMediator& column) const {
    return std::find(m_tocColumns.begin(), m_tocColumns.end(), column) != m_tocColumns.end();
}

bool HtmlWriter::AllTocColumnsSeen() const {
    return std::all_of(m_columnsSeen.begin(), m_columnsSeen.end(), [](bool b) { return b; });
}

// Takes an instance only if its layout object refers to exactly one column and that column is
// listed; anything else gets neither anchor nor entry. The map holds bare pointers, so the
// instances must live until WriteTocTable has run for their page.
void HtmlWriter::AddTocEntry(InRepObj& instance) {
    AtRepObj* pObject = instance.GetLayoutObject();
    if (pObject == nullptr) return;
    QMedList columns;
    pObject->CollectColumnMediators(columns);
    if (columns.GetCount() != 1 || !IsTocColumn(*columns.MediatorAt(columns.GetHeadPosition()))) return;
    // Entries with equal keys become one table row, and WriteTocTable passes the key on as the row
    // number for the group break. A multimap keeps equal keys in the order they were added.
    m_tocEntries.emplace(instance.GetKey(), &instance);
    std::ostream& out = GetStream();
    out << "<a name=\"" << FormatInstanceKey(instance) << "\"></a>\n";
    CheckHtmlStream(out);
}

// Writes the opening tag alone; the caller adds the content and the closing tag. The fragment
// comes from FormatInstanceKey, as in AddTocEntry, which is what makes link and anchor meet.
void HtmlWriter::WriteInstanceLink(const InRepObj& instance) {
    std::ostream& out = GetStream();
    out << "<a href=\"" << Url(m_currentBodyFile) << "#" << FormatInstanceKey(instance) << '"';
    WriteTarget(out, "body");
    out << '>';
    CheckHtmlStream(out);
}

void HtmlWriter::WriteTocTable(const std::string& bodyFile) {
    // Its destructor also runs when a cell throws, so the writer never stays in table mode and no
    // pointers to this page's instances remain for the next one.
    struct TocTableScope {
        HtmlWriter& writer;
        ~TocTableScope() {
            writer.m_bWritingTocTable = false;
            writer.m_pCurrent = nullptr;
            writer.m_tocEntries.clear();
        }
    } scope{*this};
    m_bWritingTocTable = true;
    m_currentBodyFile = bodyFile;
    m_pCurrent = &m_columnToc.Stream();
    std::ostream& out = *m_pCurrent;

    // Each pass handles one key and writes one row: keys 4, 4 and 7 give two rows, the first built
    // from two instances.
    for (auto itGroup = m_tocEntries.begin(); itGroup != m_tocEntries.end();) {
        const DWORD dwKey = itGroup->first;
        const auto itEnd = m_tocEntries.upper_bound(dwKey);
        out << "<tr>\n";
        // The order of the headings in WriteTocFiles. The index i also selects the column's flag,
        // so m_columnsSeen must be as long as m_tocColumns.
        for (size_t i = 0; i < m_tocColumns.size(); ++i) {
            const ReportQColMediator& column = m_tocColumns[i];
            bool bBlankDue = true;
            BYTE nBreak = 0;
            for (auto it = itGroup; it != itEnd; ++it) {
                InRepObj& instance = *it->second;
                // Read before the column test, so that nBreak is also set for the check after the
                // loop when no instance matches. The key is the same throughout the group, and so
                // is the level.
                nBreak = GroupBreakLevel(column, dwKey);
                QMedList references;
                if (instance.GetLayoutObject() != nullptr) instance.GetLayoutObject()->CollectColumnMediators(references);
                if (column.FindInMediatorList(references) == nullptr) continue;
                if (!m_bSuppressDuplicates) {
                    instance.WriteHtmlCell(*this);
                    bBlankDue = false;
                } else if (nBreak != 0 && column.GetLevel() >= nBreak) {
                    // A break at level 2 writes the columns of level 2 and above and marks them as
                    // seen; a column of level 1 has not changed and is not repeated.
                    m_columnsSeen[i] = true;
                    instance.WriteHtmlCell(*this);
                    bBlankDue = false;
                } else if (nBreak == 0 && !m_columnsSeen[i] && column.GetLevelMode() == kAssociatedColumn) {
                    instance.WriteHtmlCell(*this);
                    bBlankDue = false;
                } else if (AllTocColumnsSeen()) {
                    bBlankDue = false;
                }
                // The first instance that shows the column settles its cell; later ones in the
                // same row are ignored.
                break;
            }
            if (nBreak == 0 && AllTocColumnsSeen()) bBlankDue = false;
            if (bBlankDue) out << "<td>&nbsp;</td>\n";
        }
        out << "</tr>\n";
        itGroup = itEnd;
    }
    // A failed write stays recorded in the stream's state, so one check after the loop covers all
    // rows.
    CheckHtmlStream(out);
}
