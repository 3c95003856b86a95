// The Catalog > Tables dialog on the toolkit ("catalog-tables"), over the
// tables editing model (dialogs/catalog/model/TablesEditModel.h): the
// edit page with what the database offers (Retrieve lists it through the
// retrieval conditions), the catalog's tables, Add (or the database's
// entries dragged into the catalog's list), Add As (a table under a name of
// its own), Remove (after the impact warning), Rename, Key, Verify and the
// automatic joins of new tables; the database-definitions combo (another
// definition's database becomes the source); in restricted mode only the
// catalog's list with New Level, Remove Level and the case of the names,
// each of which saves and closes at once; the lists show one
// level at a time, the path to it open above it (controls/HierListBox.h); the
// qualification page (how many levels prefix a table's name); the weight
// page. OK applies the model and saves the catalog (a failed save keeps
// the dialog open, the edits in the catalog unsaved); Cancel leaves the
// catalog as it was (after a failed save, with those edits unsaved).
#pragma once

#include "CString.h"
#include "dialogs/catalog/model/NewCatalogModel.h"
#include "wintypes.h"

class CatFile;
class IWxModalRunner;
class wxWindow;

// What the tables model and the new catalog ask, as the program's dialogs:
// the database logon ("database-logon"), the retrieval conditions
// ("retrieve-tables") and the tables dialog itself.
class WxTablesEditUi : public catdlg::INewCatalogUi {
public:
    WxTablesEditUi(wxWindow* pParent, IWxModalRunner& runner) : m_pParent(pParent), m_runner(runner) {}
    BOOL AskDatabaseLogon(const ConnectInfo& definition, CString& user, CString& password) override;
    BOOL EditRetrieveConditions(RetrConditions& conditions, const MetaDataFeatures& features) override;
    BOOL RunTablesDialog(catdlg::EditTablesModel& model) override;

private:
    wxWindow* m_pParent;
    IWxModalRunner& m_runner;
};

// The dialog over an attached model; TRUE when OK saved the catalog.
bool RunCatalogTables(wxWindow* pParent, IWxModalRunner& runner, catdlg::EditTablesModel& model);

// The Catalog > Tables command on the open catalog: attaches its database
// and runs the dialog. *pbNeedsJoins (may be null): new tables without
// automatic joins, and the caller runs the Joins command.
bool RunCatalogTablesCommand(wxWindow* pParent, IWxModalRunner& runner, CatFile& catalog, BOOL* pbNeedsJoins = nullptr);

enum CatalogTablesControlId {
    kTablesEditPageId = 10757,
    kTablesQualificationPageId = 10758,
    kTablesWeightPageId = 10759,
    kTablesSourceListId = 10761,
    kTablesRetrieveId = 10762,
    kTablesDatabaseComboId = 10763,
    kTablesAddId = 10764,
    kTablesAddAsId = 10765,
    kTablesRenameId = 10766,
    kTablesRemoveId = 10767,
    kTablesCatalogListId = 10768,
    kTablesJoinModeId = 10769,
    kTablesVerifyId = 10770,
    kTablesDatabaseCaptionId = 10774,
    kTablesKeyId = 10775,
    kTablesNewLevelId = 10776,
    kTablesRemoveLevelId = 10777,
    kTablesUpperCaseId = 10779,
    kTablesLowerCaseId = 10780,
    kTablesDatabaseSourceId = 10771,
    kTablesFolderSourceId = 10772,
    kTablesBrowseFolderId = 10773,
    kTablesSourceFolderId = 10788,
    kTablesQualificationListId = 10800,
    kTablesFewerLevelsId = 10801,
    kTablesMoreLevelsId = 10802,
    kTablesWeightListId = 10803,
    kTablesLowerWeightId = 10804,
    kTablesRaiseWeightId = 10805,
    kLogonUserId = 10594,
    kLogonPasswordId = 10595,
};
