// The catalog logon dialog on the toolkit ("logon", over
// dialogs/catalog/model/CatalogLogon.h): the user class chosen from the
// catalog's classes, its password, the database user id and password when
// the class takes the user's own database logon, and the distributed-copy,
// connect and show-at-every-open boxes. For an ODBC database it names the
// data source (or the driver) the sign-on goes through. Its OK checks what was typed and
// keeps the dialog open after a refusal, at most three tries in all; the
// caller performs the logon with the answer.
//
// The password fields are hidden, start empty and are never shown, logged
// or put into a message.
#pragma once

#include <string>

#include "dialogs/catalog/model/CatalogLogon.h"

class CatalogLogonInfo;
class IWxModalRunner;
class wxWindow;

enum CatalogLogonControlId {
    kLogonClassId = 11004,
    kLogonClassLabelId = 11005,
    kLogonClassPasswordId = 11006,
    kLogonClassPasswordLabelId = 11007,
    kLogonDatabaseUserId = 11008,
    kLogonDatabaseUserLabelId = 11009,
    kLogonDatabasePasswordId = 11010,
    kLogonDatabasePasswordLabelId = 11011,
    kLogonMasterOptionId = 11012,
    kLogonConnectId = 11013,
    // The user id field of a database whose dialect names its users
    // differently; only one of the two shows.
    kLogonAlternateUserId = 11014,
    kLogonAlwaysShowId = 11636,
    // An ODBC database's data source (or driver), named above the class:
    // the sign-on goes through it.
    kLogonDataSourceLabelId = 11015,
    kLogonDataSourceId = 11016,
};

struct CatalogLogonAnswer {
    bool ok = false;
    // An OK was pressed (the show box's choice then counts, refused or not).
    bool okPressed = false;
    std::string userClass, password, databaseUserId, databasePassword;
    bool masterOption = false;  // work on a distributed copy
    bool connect = false;
    bool alwaysShow = true;
};

// Runs the dialog over a copy of the request. pUi answers the messages and
// the definition check; null takes the program's message boxes.
CatalogLogonAnswer RunCatalogLogon(wxWindow* pParent, IWxModalRunner& runner, const CatalogLogonInfo& request,
                                   const catdlg::CatalogLogonSetup& setup, catdlg::ICatalogLogonUi* pUi = nullptr);
