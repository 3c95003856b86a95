/*
 * Builds the Options dialog and settles its result. The base class gets the tab list, and
 * CreatePage turns each tab's id into its page; the pages reach the store, the runner and the
 * waiting writes through the reference to this dialog. RunPreferencesDialog shows it and then
 * either commits or cancels what the pages left pending.
 */
#include "dialogs/prefs/PreferencesDialog.h"

#include "PrefStore.h"
#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/prefs/PreferencePages.h"

namespace {

constexpr UINT kPrefTemplateId = 501;

// The page shown when the dialog last closed; the program's run keeps it.
int s_nLastPrefPage = 0;

}  // namespace

D_Pref::D_Pref(wxWindow* pParent, IWxModalRunner& runner, APref& prefs, prefsdlg::AppCopies copies, int nInitialPage)
    : D_Tab(pParent, kPrefTemplateId, wxString::FromUTF8(ZelGetString(IDS_PREFS_TITLE)),
            {{kPrefPageGeneral, IDS_PREFS_TAB_GENERAL},
             {kPrefPageStartup, IDS_PREFS_TAB_STARTUP},
             {kPrefPageFiles, IDS_PREFS_TAB_FILES},
             {kPrefPageDataFormat, IDS_PREFS_TAB_DATA_FORMAT},
             {kPrefPageObjectFormat, IDS_PREFS_TAB_OBJECT_FORMAT},
             {kPrefPageDrillThrough, IDS_PREFS_TAB_DRILL}},
            nInitialPage, &s_nLastPrefPage, wxSize(520, 300)),
      m_runner(runner),
      m_prefs(prefs),
      m_copies(std::move(copies)) {
    SetHelpPage("options");
    // Called here and not from the base constructor: while D_Tab is being built, a virtual call
    // would not reach this class's CreatePage, and m_prefs and m_copies are not yet set.
    StartPages();
}

int* D_Pref::GetLastPageStore() { return &s_nLastPrefPage; }

D_Sub* D_Pref::CreatePage(int nPageId) {
    switch (nPageId) {
    case kPrefPageGeneral: return new Pref_GeneralDlg(*this);
    case kPrefPageStartup: return new Pref_StartUpDlg(*this);
    case kPrefPageFiles: return new Pref_FileLocDlg(*this);
    case kPrefPageDataFormat: return new Pref_DataFormatDlg(*this);
    case kPrefPageObjectFormat: return new Pref_ObjFormatDlg(*this);
    case kPrefPageDrillThrough: return new Pref_DrillThroughDlg(*this);
    // An id outside the constructor's tab list has no page; a new tab needs an entry there and a
    // case here.
    default: return nullptr;
    }
}

int RunPreferencesDialog(wxWindow* pParent, IWxModalRunner& runner, APref& prefs, const prefsdlg::AppCopies& copies,
                         const CString& baseFolder) {
    // The dialog owns the waiting writes, so it must outlive the commit or cancel below.
    D_Pref dialog(pParent, runner, prefs, copies);
    const int nResult = RunTabDialog(dialog, runner, "preferences");
    // The dialog closes with OK only once its page accepted.
    if (nResult == wxID_OK)
        prefsdlg::CommitPreferences(prefs, dialog.Writes(), true, baseFolder);
    else
        prefsdlg::CancelPreferences(prefs, dialog.Writes());
    return nResult;
}
