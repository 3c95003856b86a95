// The joins dialog on the toolkit (dialogs/catalog/model/JoinEditor.h and
// JoinAnalyzer.h): the Edit page (the catalog's tables opened to their
// joins, the tables, Add join, Delete joins, Create joins automatically with
// its options dialog, the join shown as up to four column pairs with their
// operators or as a condition in the expression editor, and its outer-join
// boxes; OK refuses a join without condition), the Analyze page (one problem at a time, Next, Analyze again,
// Delete join, Create alias) and the Test page (chosen tables and the join
// path over them, as lines or as conditions, with the split warning). OK
// saves the catalog; Cancel puts the joins back. Run by the name
// "catalog-joins" through the program's modal runner; the alias name box
// runs as "catalog-joins-alias" and the automatic joins' options as
// "catalog-join-options".
#pragma once

#include "JoinConditionEditor.h"

class CatFile;
class IWxModalRunner;
class wxWindow;

// TRUE when OK saved the catalog.
// The expression view is made by conditionEditors (the program's is
// expreditor/JoinConditionPanel.h).
bool RunJoinsDialog(wxWindow* pParent, IWxModalRunner& runner, CatFile& catalog,
                    const JoinConditionEditorFactory& conditionEditors);

// Control ids, for the tests that answer the dialog.
enum JoinsDialogControlId {
    kJoinsTabsId = 10601,
    kJoinsJoinListId = 10605,
    kJoinsAddJoinId = 10606,
    kJoinsDeleteJoinsId = 10607,
    kJoinsCreateAutomaticallyId = 10608,
    kJoinsTableListId = 10609,
    kJoinsLeftNameId = 10610,
    kJoinsRightNameId = 10611,
    kJoinsPairsViewId = 10613,
    kJoinsExpressionViewId = 10614,
    kJoinsAddPairId = 10615,
    kJoinsRemovePairId = 10616,
    kJoinsLeftColumnsId = 10617,
    kJoinsRightColumnsId = 10618,
    kJoinsPairOperatorId = 10623,  // to 10626: the operators of pairs 0 to 3
    kJoinsConditionEditorId = 10627,
    kJoinsOpenCloseId = 10633,
    kJoinsPairLeftId = 10640,   // to 10643: the left columns of pairs 0 to 3
    kJoinsPairRightId = 10644,  // to 10647: their right columns
    kJoinOptionsReplaceId = 10651,
    kJoinOptionsFirstMatchId = 10652,  // 10653 every match, 10654 keys only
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
