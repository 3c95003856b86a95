// The column value pick list on the toolkit: the values of one column,
// fetched in the background by the value-fetch worker while the dialog is
// open, appended chunk by chunk, with Pause and Resume and the way the fetch
// ended; the user selects a number of values (one, an exact count, or one
// or more) and OK hands back their value texts. Values given as preselected
// are shown selected, appended when the database has not (yet) delivered
// them.
//
// The worker posts its notices from its own thread; they reach the dialog
// as queued events on the user-interface thread. The dialog stops and joins
// the worker before its window goes, so that no notice arrives after it.
#pragma once

#include <wx/dialog.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CString.h"
#include "prompts/valuefetch/ValueFetcher.h"

class wxButton;
class wxListBox;
class wxStaticText;
class wxTextCtrl;
class wxThreadEvent;

// The ids of the dialog's controls.
enum ColumnValuePickListControlId {
    ID_PICKLIST_END_TEXT = 10193,
    ID_PICKLIST_HEADING = 10194,
    ID_PICKLIST_RESUME = 10195,
    ID_PICKLIST_COUNT = 10196,
    ID_PICKLIST_SELECTED_TEXTS = 10281,
    ID_PICKLIST_COLUMN = 10282,
    ID_PICKLIST_SELECTED_COUNT = 10283,
    ID_PICKLIST_PAUSE = 10358,
    ID_PICKLIST_LIST = 10359,
};

class ColumnValuePickListDialog : public wxDialog, private IValueFetchWindow {
public:
    // One or more values.
    static constexpr int kAnyCount = 2147483647;

    struct Options {
        CString columnName;
        CString heading;
        CString tooMany;  // shown when more values are selected than asked for
        CString suffix;   // after the column's name
        int count = kAnyCount;
        // {display text, value text} pairs shown selected.
        std::vector<std::pair<CString, CString>> preselected;
    };

    ColumnValuePickListDialog(wxWindow* pParent, std::unique_ptr<IValueFetchSource> pSource, Options options);
    ~ColumnValuePickListDialog() override;

    // After OK: the value texts of the selected entries, in list order.
    const std::vector<CString>& GetChosenValues() const { return m_chosen; }
    bool IsEnded() const { return m_bEnded; }
    bool IsPaused() const { return m_bPaused; }
    wxListBox* GetList() const { return m_pList; }

    void Pause();
    void Resume();
    // OK: true when the selection was taken (the fetch stopped).
    bool Accept();
    // Brings the selection's texts and OK up to date (after a change of the
    // list's selection).
    void UpdateSelection();

private:
    void PostValueNotice(int nCode) override;
    void OnNotice(wxThreadEvent& event);
    void ShowCount();
    void Preselect();

    Options m_options;
    ValueFetcher m_fetcher;
    std::vector<CString> m_values;  // the value text of each entry
    std::vector<CString> m_chosen;
    bool m_bPaused = false;
    bool m_bEnded = false;
    wxListBox* m_pList = nullptr;
    wxStaticText* m_pCount = nullptr;
    wxStaticText* m_pEnd = nullptr;
    wxTextCtrl* m_pSelectedTexts = nullptr;
    wxStaticText* m_pSelectedCount = nullptr;
    wxButton* m_pPause = nullptr;
    wxButton* m_pResume = nullptr;
};
