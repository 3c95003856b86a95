// The joins dialog on the toolkit (dialogs/catalog/model/JoinEditor.h and
// JoinAnalyzer.h): the Edit page (the catalog's joins, the tables, Add join,
// Delete joins, the column pairs of the join shown and its outer-join
// boxes), the Analyze page (one problem at a time, Next, Analyze again,
// Delete join, Create alias) and the Test page (chosen tables and the join
// path over them, as lines or as conditions, with the split warning). OK
// saves the catalog; Cancel puts the joins back. Run by the name
// "catalog-joins" through the program's modal runner; the alias name box
// runs as "catalog-joins-alias".
#pragma once

class CatFile;
class IWxModalRunner;
class wxWindow;

// TRUE when OK saved the catalog.
bool RunJoinsDialog(wxWindow* pParent, IWxModalRunner& runner, CatFile& catalog);

// Control ids, for the tests that answer the dialog.
enum JoinsDialogControlId {
    kJoinsTabsId = 10601,
    kJoinsJoinListId = 10605,
    kJoinsAddJoinId = 10606,
    kJoinsDeleteJoinsId = 10607,
    kJoinsTableListId = 10609,
    kJoinsPairsTextId = 10612,
    kJoinsLeftOuterId = 10629,
    kJoinsRightOuterId = 10630,
    kJoinsAnalyzeAgainId = 10655,
    kJoinsCreateAliasId = 10656,
    kJoinsDeleteJoinId = 10658,
    kJoinsNextId = 10659,
    kJoinsDescriptionId = 10660,
    kJoinsResultListId = 10662,
    kJoinsTitleId = 10663,
    kJoinsAllTablesId = 10665,
    kJoinsChosenTablesId = 10666,
    kJoinsTestAddId = 10667,
    kJoinsTestRemoveId = 10668,
    kJoinsTestClearId = 10669,
    kJoinsListViewId = 10670,
    kJoinsTextViewId = 10671,
    kJoinsConditionTextId = 10672,
    kJoinsPathListId = 10673,
    kJoinsWarningId = 10674,
};
