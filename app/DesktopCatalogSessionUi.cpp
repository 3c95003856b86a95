/*
 * Puts the catalog session's messages on the desktop as message boxes and hands the user's answer
 * back to the caller.
 */
#include "CatalogSessionUi.h"

#include "NotBuilt.h"
#include "ZelMessageBox.h"

LogonDialogAnswer DesktopCatalogSessionUi::AskLogonDialog(const CatalogLogonInfo&, int) { ZEL_NOT_BUILT(); }
NewCatalogAnswer DesktopCatalogSessionUi::AskNewCatalog(int, const std::string&, const std::string&) {
    ZEL_NOT_BUILT();
}
FixMasterAnswer DesktopCatalogSessionUi::AskFixMaster(int) { ZEL_NOT_BUILT(); }
UpgradeAnswer DesktopCatalogSessionUi::AskUpgrade(const std::string&, UINT) { ZEL_NOT_BUILT(); }
bool DesktopCatalogSessionUi::AskCatalogToOpen(const std::string&, std::string&) { ZEL_NOT_BUILT(); }

// The text is chosen by its id and filled with the two inserts; a caller without inserts passes
// empty strings. The box's result goes back unchanged because callers branch on it:
// CheckMasterCatalogUpdate asks with MB_YESNO and returns FALSE on IDNO.
int DesktopCatalogSessionUi::Message(UINT textId, UINT style, const std::string& insert1,
                                     const std::string& insert2) {
    return ZelMessageBoxById(textId, style, insert1.c_str(), insert2.c_str());
}

// For a text that is already complete, so there is neither an id nor an insert.
int DesktopCatalogSessionUi::MessageText(const std::string& text, UINT style) {
    return ZelMessageBoxText(text.c_str(), style);
}

void DesktopCatalogSessionUi::ShowCatalogText(const std::string&) { ZEL_NOT_BUILT(); }
void DesktopCatalogSessionUi::RecordRecentCatalog(const std::string&, const std::string&) { ZEL_NOT_BUILT(); }
int DesktopCatalogSessionUi::AskLogon(const std::string&, const std::string&, std::string&, std::string&) {
    ZEL_NOT_BUILT();
}
int DesktopCatalogSessionUi::ChooseUserClass(const std::vector<ZelUserClassChoice>&, int&) { ZEL_NOT_BUILT(); }
int DesktopCatalogSessionUi::AskDatabaseSignon(const std::string&, std::string&, std::string&) { ZEL_NOT_BUILT(); }
int DesktopCatalogSessionUi::AskPasswordChange(std::string&, std::string&) { ZEL_NOT_BUILT(); }
