// Catalog > User Classes: the User Classes dialog (dialogs/catalog) over
// the open catalog, under the usage monitor's feature 9. OK's connection
// steps go through the program's SQL environment and open reports; after
// OK the open reports run again under the active class, after Cancel they
// resolve their catalog references again; however it ended, the active
// class's folder permissions and value-listing rights are read again.
#pragma once

class CZelApp;
class IWxModalRunner;
class wxWindow;

// An open catalog that may be written, and a class that may change
// classes (or the creator).
bool IsUserClassesCommandEnabled(CZelApp& app);
void RunUserClassesCommand(CZelApp& app, wxWindow* pParent, IWxModalRunner& runner);
