// The joins dialog without a window: the catalog author defines which of
// the catalog's tables join, on which column comparisons or free join
// condition, and with which outer-join type.
//
// JoinsEditor is the dialog's host: it edits the catalog's live join map
// and metadata tree, keeps a copy of the map that Cancel puts back, and
// saves the catalog on OK. JoinEditPage is the Edit page: the join shown
// with its two tables, its condition as up to four column pairs or as an
// expression, and its outer-join boxes. The Analyze and Test pages are in
// JoinAnalyzer.h. What a command shows goes through IJoinsEditorUi.
#pragma once

#include <memory>
#include <vector>

#include "CString.h"
#include "CollLists.h"
#include "wintypes.h"

class AtColumn;
class AtExpr;
class AtFolder;
class AtMap;
class AtPath;
class AtRoot;
class AtTable;
class CatFile;
class JoinList;

namespace catdlg {

class JoinAnalyzer;
class JoinTestTables;

// What "Create joins automatically" asks first: how columns are matched
// when no key column of the same name pairs two tables (0 the first such
// pair, 1 every such pair, 2 none) and whether existing joins are replaced.
// The match kind stays for the dialog's life; replace is set again each
// time the options open.
struct JoinOptions {
    int nMatchKind = 2;
    bool bReplace = true;
};

class IJoinsEditorUi {
public:
    virtual ~IJoinsEditorUi() = default;
    // A message box of the text (exclamation icon), %1 replaced by arg.
    virtual void Message(UINT nText, const CString& arg) = 0;
};

// The comparison operators of the pairs view, in the order of its lists
// (token ids of the expression language).
const std::vector<int>& JoinPairOperators();

class JoinsEditor {
public:
    // Over the catalog's metadata root and join map.
    JoinsEditor(CatFile& catalog, IJoinsEditorUi& ui);
    JoinsEditor(const JoinsEditor&) = delete;
    JoinsEditor& operator=(const JoinsEditor&) = delete;
    // Without a successful OK, as Cancel.
    ~JoinsEditor();

    AtRoot* GetRoot() const { return m_pRoot; }
    AtMap* GetMap() const { return m_pMap; }
    IJoinsEditorUi& Ui() { return m_ui; }
    JoinAnalyzer& Analyzer() { return *m_pAnalyzer; }
    JoinTestTables& TestTables() { return *m_pTestTables; }

    // What the Edit page shows when it opens: a table, or the join of two.
    AtTable* GetFirstTable() const { return m_pFirstTable; }
    AtTable* GetSecondTable() const { return m_pSecondTable; }
    void SetTables(AtTable* pFirst, AtTable* pSecond) {
        m_pFirstTable = pFirst;
        m_pSecondTable = pSecond;
    }
    // The Edit page shows joins as column pairs (else as an expression).
    bool pairsView = true;
    bool backToPairs = false;
    JoinOptions options;

    // An alias of the table (Analyze page, to break a loop): the name must
    // be a plain identifier no object of the table's parent has. Refused
    // with a message (null answered) otherwise. The alias gets a folder at
    // the end of the folder tree; both go again on Cancel.
    AtTable* CreateAlias(AtTable* pTable, const CString& name);
    // The join leaves the map and is deleted.
    void DeleteJoin(AtPath* pJoin);

    // OK: the catalog takes the tree (and, with aliases, the folder tree)
    // and saves; FALSE (the editor stays open with every change) when the
    // save failed. A join without a condition would make queries over its
    // tables a cross product: OK names it (IDS_JOIN_WITHOUT_CONDITION),
    // puts its tables as the Edit page's and saves nothing.
    bool Ok();
    // The first join of the map without a condition, or null.
    AtPath* FindJoinWithoutCondition() const;
    // Cancel: the map as it was at opening, the aliases gone.
    void Cancel();

private:
    CatFile& m_catalog;
    IJoinsEditorUi& m_ui;
    AtRoot* m_pRoot;
    AtMap* m_pMap;
    AtMap* m_pSavedMap;  // owned until OK or Cancel
    std::vector<AtTable*> m_aliases;
    std::vector<AtFolder*> m_aliasFolders;
    AtTable* m_pFirstTable = nullptr;
    AtTable* m_pSecondTable = nullptr;
    std::unique_ptr<JoinAnalyzer> m_pAnalyzer;
    std::unique_ptr<JoinTestTables> m_pTestTables;
};

// One row of the Edit page's join list: a table, or (pJoin set) one of the
// joins of pTable, shown by the join's other table. A table's joins follow
// it while the table is open.
struct JoinListEntry {
    AtTable* pTable = nullptr;
    AtPath* pJoin = nullptr;
    bool IsJoin() const { return pJoin != nullptr; }
    bool operator==(const JoinListEntry& other) const { return pTable == other.pTable && pJoin == other.pJoin; }
};

// Which of the Edit page's commands fit the selections of the join list,
// the table list and the two column lists.
struct JoinEditButtons {
    bool addJoin = false;
    bool deleteJoins = false;
    bool createAutomatically = false;
    bool openClose = false;  // the table's joins shown or hidden
    bool addPair = false;
    bool removePair = false;
};

// The state of the Edit page's outer-join boxes and pairs for the window.
struct JoinPairView {
    AtColumn* pLeft;   // a column of the left table
    AtColumn* pRight;  // a column of the right table
    int nOperator;     // as seen from the left table
};

class JoinEditPage {
public:
    explicit JoinEditPage(JoinsEditor& host);
    ~JoinEditPage();
    JoinEditPage(const JoinEditPage&) = delete;
    JoinEditPage& operator=(const JoinEditPage&) = delete;

    // Shows the join with pLeft on the left (null join: the table alone).
    // A join that the pairs view cannot show switches to the expression
    // view; the next one that fits goes back to pairs.
    void ShowJoin(AtTable* pLeft, AtPath* pJoin);
    AtPath* GetJoin() const { return m_pJoin; }
    AtTable* GetLeftTable() const { return m_pLeft; }
    AtTable* GetRightTable() const { return m_pRight; }
    // The pairs view can show the join (at most four comparisons of a
    // column of one table with a column of the other).
    bool CanShowPairs() const;
    bool IsPairsView() const { return m_host.pairsView; }
    std::vector<JoinPairView> GetPairs() const;
    bool GetLeftOuter() const { return m_bLeftOuter; }
    bool GetRightOuter() const { return m_bRightOuter; }

    // ---- the join list ----
    // The rows: every table of the root in order, each open table followed
    // by its joins (in the map's order).
    std::vector<JoinListEntry> GetJoinList() const;
    bool IsOpen(const AtTable* pTable) const;
    void SetOpen(AtTable* pTable, bool bOpen);
    // A selection of the join list: a single join shows it with its row's
    // table on the left, a single table shows the table alone, anything
    // else shows nothing.
    void SelectEntries(const std::vector<JoinListEntry>& selected);
    // The row the list selects after a command (the join shown, else the
    // left table), and whether any.
    bool GetCurrentEntry(JoinListEntry& rEntry) const;
    JoinEditButtons GetButtons(const std::vector<JoinListEntry>& selected, size_t nTablesSelected, AtColumn* pLeft,
                               AtColumn* pRight) const;

    // Add join: a new join without condition from the source to each
    // partner it does not join yet; the first one added is shown.
    void AddJoins(AtTable* pSource, const std::vector<AtTable*>& partners);
    // Add join over the selections: the source is the table of the single
    // selected row.
    void AddJoins(const std::vector<JoinListEntry>& selected, const std::vector<AtTable*>& partners);
    // Delete joins: each leaves the map; nothing is shown afterwards.
    void DeleteJoins(const std::vector<AtPath*>& joins);
    // Create joins automatically between the two lists (match kind and
    // replace of the options dialog); message IDS_NO_JOINS_CREATED when
    // none was made.
    void CreateJoinsAutomatically(const CObList& first, const CObList& second, int nMatchKind, bool bReplace);
    // The same over the selections: a selected join gives its row's table
    // to the first list (once) and its partner to the second, a selected
    // table goes to the first list; the table list's selection is the
    // second list. Runs with the host's options.
    void CreateJoinsAutomatically(const std::vector<JoinListEntry>& selected, const std::vector<AtTable*>& tables);

    // Add pair: both columns selected, of the same value type, not paired
    // already (in either order).
    bool CanAddPair(AtColumn* pLeft, AtColumn* pRight) const;
    // The new pair (equal) is taken into editing.
    bool AddPair(AtColumn* pLeft, AtColumn* pRight);
    void RemovePair(int nIndex);
    // The operator as seen from the left table; the pair stays edited.
    void SetPairOperator(int nIndex, int nOperator);
    // Pair editing: the pair whose operator is being chosen (-1 none).
    // Remove pair removes it.
    void BeginPairEdit(int nIndex);
    void EndPairEdit() { m_nEditedPair = -1; }
    int GetEditedPair() const { return m_nEditedPair; }
    void RemoveEditedPair();
    // New column selections: an edited pair that does not compare the two
    // columns (in either order) is no longer edited.
    void ColumnsSelected(AtColumn* pLeft, AtColumn* pRight);
    void SetOuter(bool bLeft, bool bRight);

    // The views: the expression view edits a copy of the condition.
    void SetPairsView(bool bPairs);
    // The condition of the expression view (the caller keeps it).
    bool SetExpression(const AtExpr& expression);
    // Puts the expression view's condition into the join. A condition that
    // is not valid, or that names a column of a table the join does not
    // join, is refused with a message and the page stays (FALSE); an empty
    // one clears the join's condition (OK then asks for one).
    bool CommitExpression();
    // The expression view's condition as the page holds it (null: none).
    const AtExpr* GetExpression() const { return m_pExpression.get(); }
    // Leaving the page (another tab, OK): commits first.
    bool CanAccept();

private:
    void RebuildPairs();
    bool IsReversed() const;

    JoinsEditor& m_host;
    AtPath* m_pJoin = nullptr;
    AtTable* m_pLeft = nullptr;
    AtTable* m_pRight = nullptr;
    std::unique_ptr<JoinList> m_pPairs;  // null when the condition is no chain of pairs
    std::unique_ptr<AtExpr> m_pExpression;  // the expression view's copy
    bool m_bLeftOuter = false;
    bool m_bRightOuter = false;
    int m_nEditedPair = -1;
    std::vector<AtTable*> m_open;  // tables whose joins the list shows
};

}  // namespace catdlg
