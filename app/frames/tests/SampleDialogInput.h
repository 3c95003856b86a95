// What the window tests over the sample program share: the rows of a plain
// statement on the program's database (read with the engine's own client
// library), and the user's steps in the dialogs' catalog trees, check lists
// and expression editors, made with real input (RealInput.h).
#pragma once

#include <libpq-fe.h>
#include <sqlite3.h>

#include <wx/checklst.h>
#include <wx/listbox.h>

#include <string>
#include <vector>

#include "app/frames/tests/RealInput.h"
#include "dialogs/catalog/CatalogTrees.h"
#include "expreditor/ExprEditCtrl.h"
#include "platform/brannoc/tests/BrnTestDb.h"

namespace sampleinput {

using Rows = std::vector<std::vector<std::string>>;

// The rows of a plain statement on the database; a missing value reads as
// the null text. On a failure sets why.
inline Rows PlainRows(const BrnTestDb& database, const std::string& sql, std::string& why,
                      const char* lpszNull = "NULL") {
    Rows rows;
    if (database.code != "PG") {
        sqlite3* pDb = nullptr;
        if (sqlite3_open_v2(database.connect.c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            why = "the SQLite file does not open";
            sqlite3_close(pDb);
            return rows;
        }
        sqlite3_stmt* pStatement = nullptr;
        if (sqlite3_prepare_v2(pDb, sql.c_str(), -1, &pStatement, nullptr) != SQLITE_OK) {
            why = sqlite3_errmsg(pDb);
        } else {
            while (sqlite3_step(pStatement) == SQLITE_ROW) {
                std::vector<std::string> row;
                for (int c = 0; c < sqlite3_column_count(pStatement); ++c) {
                    const auto* p = sqlite3_column_text(pStatement, c);
                    row.emplace_back(p != nullptr ? reinterpret_cast<const char*>(p) : lpszNull);
                }
                rows.push_back(std::move(row));
            }
        }
        sqlite3_finalize(pStatement);
        sqlite3_close(pDb);
        return rows;
    }
    PGconn* pConnection = BrnTestPgAdmin();
    if (pConnection == nullptr) {
        why = "the PostgreSQL test server does not answer";
        return rows;
    }
    PQclear(PQexec(pConnection, ("SET search_path = " + database.schema).c_str()));
    PGresult* pResult = PQexec(pConnection, sql.c_str());
    if (PQresultStatus(pResult) != PGRES_TUPLES_OK) why = PQerrorMessage(pConnection);
    for (int r = 0; r < PQntuples(pResult); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < PQnfields(pResult); ++c)
            row.emplace_back(PQgetisnull(pResult, r, c) ? lpszNull : PQgetvalue(pResult, r, c));
        rows.push_back(std::move(row));
    }
    PQclear(pResult);
    PQfinish(pConnection);
    return rows;
}

// The row of the expression editor's palette whose text (without its
// indent and folder sign) is the text.
inline int PaletteRow(wxListBox& palette, const wxString& text) {
    for (unsigned n = 0; n < palette.GetCount(); ++n) {
        wxString row = palette.GetString(n).Strip(wxString::both);
        if (row.StartsWith("+ ") || row.StartsWith("- ")) row = row.Mid(2);
        if (row == text) return static_cast<int>(n);
    }
    return -1;
}

// Chooses the palette row of the text as the user does: the row selected
// (by the keys when it is out of view), then double-clicked (a folder
// opens, an entry goes in and the edit takes the keys).
inline bool ChooseInPalette(ExprEditorPanel& editor, const wxString& text) {
    wxListBox& palette = editor.GetPalette();
    const int nRow = PaletteRow(palette, text);
    if (nRow < 0 || !realinput::SelectRowByKeys(palette, nRow)) return false;
    const wxString before = editor.GetEditCtrl().GetEdit().GetValue();
    const size_t nRows = palette.GetCount();
    realinput::ClickRow(palette, nRow, true);
    // The editor runs the entry's command once the click's handler ended.
    return realinput::Pump(
        [&] { return palette.GetCount() != nRows || editor.GetEditCtrl().GetEdit().GetValue() != before; }, 2000);
}

// The catalog tree's item under its folder, the folder opened by a double
// click as the user opens it; an invalid id when there is none.
inline wxTreeItemId CatalogTreeItem(ZelTreeWindow& tree, const std::string& folder, const std::string& item) {
    TreeItemBook& book = tree.Book();
    for (TreeItem top : book.VisibleItems()) {
        if (book.GetItemText(top) != folder) continue;
        if (book.GetChildren(top).empty() || !tree.IsExpanded(tree.WxItem(top)))
            realinput::ClickTreeItem(tree, tree.WxItem(top), true);
        for (TreeItem child : book.GetChildren(top))
            if (book.GetItemText(child) == item) return tree.WxItem(child);
    }
    return wxTreeItemId();
}

// The check box of a check list's row clicked; false when its check did
// not change.
inline bool CheckRow(wxCheckListBox& list, const wxString& text) {
    const int nRow = list.FindString(text);
    int nTop = -1, nBottom = -1;
    if (nRow < 0 || !realinput::RowSpan(list, nRow, nTop, nBottom)) return false;
    const bool bWas = list.IsChecked(static_cast<unsigned>(nRow));
    realinput::ClickAt(list, wxPoint(12, (nTop + nBottom) / 2));
    return realinput::Pump([&] { return list.IsChecked(static_cast<unsigned>(nRow)) != bWas; }, 1000);
}

}  // namespace sampleinput
