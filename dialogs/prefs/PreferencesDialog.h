// The Options dialog on the toolkit: six tabbed pages over the headless
// pages of dialogs/prefs/model. Each page reads the preferences store when
// it is made and hands its values back as pending changes when it is left
// or the dialog is confirmed; RunPreferencesDialog then writes them (OK)
// or takes them back (Cancel).
//
//     prefsdlg::AppCopies copies{...};
//     if (RunPreferencesDialog(pMain, runner, PrefCreate(), copies, PrefGetBaseDirectory()) == wxID_OK) ...
#pragma once

#include <string>

#include "CString.h"
#include "dialogs/format/TabDialog.h"
#include "dialogs/prefs/model/GeneralPrefs.h"
#include "dialogs/prefs/model/PrefsCommit.h"

class APref;
class IWxModalRunner;

// The page ids, which are also the ids of their tab buttons.
constexpr int kPrefPageGeneral = 10965;
constexpr int kPrefPageStartup = 10915;
constexpr int kPrefPageFiles = 10916;
constexpr int kPrefPageDataFormat = 10917;
constexpr int kPrefPageObjectFormat = 10918;
constexpr int kPrefPageDrillThrough = 11043;

class D_Pref : public D_Tab {
public:
    // nInitialPage 0 opens the page shown when the dialog last closed.
    D_Pref(wxWindow* pParent, IWxModalRunner& runner, APref& prefs, prefsdlg::AppCopies copies, int nInitialPage = 0);

    APref& Prefs() { return m_prefs; }
    IWxModalRunner& Runner() { return m_runner; }
    const prefsdlg::AppCopies& Copies() const { return m_copies; }
    // The keys without a row in the store that the pages changed.
    prefsdlg::DeferredWrites& Writes() { return m_writes; }
    // The page shown when the dialog last closed (kept for the program's run).
    static int* GetLastPageStore();

protected:
    D_Sub* CreatePage(int nPageId) override;

private:
    IWxModalRunner& m_runner;
    APref& m_prefs;
    prefsdlg::AppCopies m_copies;
    prefsdlg::DeferredWrites m_writes;
};

// Runs the dialog; OK writes the pending preferences and makes the default
// template's shortcut in the base folder, Cancel takes them back.
int RunPreferencesDialog(wxWindow* pParent, IWxModalRunner& runner, APref& prefs, const prefsdlg::AppCopies& copies,
                         const CString& baseFolder);
