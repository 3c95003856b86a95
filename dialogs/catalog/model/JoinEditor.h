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

    // An alias of the table (Analyze page, to break a loop): the name must
    // be a plain identifier no object of the table's parent has. Refused
    // with a message (null answered) otherwise. The alias gets a folder at
    // the end of the folder tree; both go again on Cancel.
    AtTable* CreateAlias(AtTable* pTable, const CString& name);
    // The join leaves the map and is deleted.
    void DeleteJoin(AtPath* pJoin);

    // OK: the catalog takes the tree (and, with aliases, the folder tree)
    // and saves; FALSE (the editor stays open with every change) when the
    // save failed.
    bool Ok();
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

    // Add join: a new join without condition from the source to each
    // partner it does not join yet; the first one added is shown.
    void AddJoins(AtTable* pSource, const std::vector<AtTable*>& partners);
    // Delete joins: each leaves the map; nothing is shown afterwards.
    void DeleteJoins(const std::vector<AtPath*>& joins);
    // Create joins automatically between the two lists (match kind and
    // replace of the options dialog); message IDS_NO_JOINS_CREATED when
    // none was made.
    void CreateJoinsAutomatically(const CObList& first, const CObList& second, int nMatchKind, bool bReplace);

    // Add pair: both columns selected, of the same value type, not paired
    // already (in either order).
    bool CanAddPair(AtColumn* pLeft, AtColumn* pRight) const;
    bool AddPair(AtColumn* pLeft, AtColumn* pRight);
    void RemovePair(int nIndex);
    // The operator as seen from the left table.
    void SetPairOperator(int nIndex, int nOperator);
    void SetOuter(bool bLeft, bool bRight);

    // The views: the expression view edits a copy of the condition.
    void SetPairsView(bool bPairs);
    // The condition of the expression view (the caller keeps it).
    bool SetExpression(const AtExpr& expression);
    // Puts the expression view's condition into the join. A condition that
    // is not valid is refused with a message and the page stays (FALSE);
    // an empty one clears the join's condition.
    bool CommitExpression();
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
};

}  // namespace catdlg
