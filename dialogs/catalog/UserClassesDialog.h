// The User Classes dialog on the toolkit (dialogs/catalog/model/
// UserClasses.h, GovernorPage.h, UserClassPages.h): the tree of classes
// with Add, Modify and Remove, the Governor page and the Client/Server page
// of the class chosen at their top, and, with what the caller hands over
// (UserClassesPages), the Database page and the Table Access, Folder Access
// and Filters pages (UserClassDatabasePage.h, UserClassAccessPages.h). It edits the open catalog's
// administration in place; OK saves the catalog (a failed save keeps the
// dialog open), Cancel reads the administration back from the file. Run by
// the name "user-classes" through the program's modal runner, the add and
// modify form by "user-class-form"; messages go through the support
// library's message boxes.
//
// The text prompt (dialogs/catalog/model/TextPrompt.h) runs by the name
// "text-prompt".
#pragma once

#include <string>

#include "dialogs/catalog/model/UserClassPages.h"
#include "wintypes.h"

class CatFile;
class IWxModalRunner;
class wxWindow;

namespace catdlg {
class IClassFilterEditor;
class IUserClassesUi;
struct TextPrompt;
}  // namespace catdlg

// What the further pages need of the program: the database connection of
// the Database page (without it the page is left out) with what the
// catalog's database asks for at logon, and the expression editor of the
// Filters page (without it its Edit button stays disabled). The access
// pages always show.
struct UserClassesPages {
    catdlg::IDatabasePageEnvironment* database = nullptr;
    catdlg::DatabaseLogonNeeds logonNeeds;
    catdlg::IClassFilterEditor* filterEditor = nullptr;
};

// TRUE when OK saved the catalog.
bool RunUserClasses(wxWindow* pParent, IWxModalRunner& runner, CatFile& catalog, catdlg::IUserClassesUi& ui,
                    const UserClassesPages& pages = {});

// TRUE when the prompt ended with OK (its text then holds the result).
bool RunTextPrompt(wxWindow* pParent, IWxModalRunner& runner, catdlg::TextPrompt& prompt);

// Control ids, for the tests that answer the dialogs.
enum UserClassesControlId {
    kUserClassTreeId = 10176,
    kUserClassModifyId = 10177,
    kUserClassAddId = 10754,
    kUserClassRemoveId = 10755,
    kUserClassComboId = 10800,  // the class chooser of the governor page
    kUserClassClientComboId = 10801,  // of the client/server page
    kClassFormNameId = 10595,
    kClassFormPasswordId = 10596,
    kClassFormConfirmId = 10598,
    kClientServerMode1Id = 11077,
    kClientServerMode2Id = 11078,
    kClientServerAnyId = 11079,
    kClientServerMinimizeId = 10751,
    kTextPromptEditId = 11015,
};
