// The database controller: one dialog over the machine's database
// definitions, reached through the program's functions. The list shows the
// definitions by name; the fields edit the selected one (its engine, server
// and database; for an ODBC definition the database is a data source the
// system knows, picked from the list of sources, or a driver connection
// string typed in); Save stores it, Delete takes it out, Test Connection
// signs on with it (only while the program offers the test), and Close
// writes what changed. The plug-in has its own texts: it loads no resource
// of the program.
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>
#include <string>
#include <vector>

#include "platform/support/DatabaseControllerAbi.h"

namespace {

// The code is what a definition stores, the label what the user reads.
struct Engine {
    const char* code;
    const char* label;
};
// The order matters: a position here is also the position in the engine choice, and the first
// entry is what a new definition starts with.
constexpr std::array<Engine, 3> kEngines{
    {{"SL", "SQLite database file"}, {"PG", "PostgreSQL server"}, {"OD", "ODBC data source or driver"}}};
// Has to match the code of the ODBC entry above, since OdbcChosen compares the two as text.
constexpr const char* kOdbcCode = "OD";

// The dialog's own copy of what the host reports, so the list does not lean on the host's memory
// after a read.
struct Definition {
    std::string logical, physical, host, code;
};

// Events are bound and windows are found by these ids, so each must stay unique within the dialog.
enum {
    ID_DEFINITIONS = 12001,
    ID_NAME,
    ID_ENGINE,
    ID_HOST,
    ID_DATABASE,
    ID_NEW,
    ID_SAVE,
    ID_DELETE,
    ID_TEST,
    ID_SOURCE,
};

// The strings kept here and passed to the host are UTF-8, and these two convert at the edge to the
// controls. Bytes that are not valid UTF-8 come out as an empty string.
wxString Wx(const std::string& text) { return wxString::FromUTF8(text.c_str()); }
std::string Utf8(const wxString& text) { return text.utf8_string(); }

std::vector<Definition> ReadDefinitions(const ZelDatabaseHost& host) {
    std::vector<Definition> definitions;
    const int32_t nCount = host.countDefinitions(host.context);
    for (int32_t n = 0; n < nCount; ++n) {
        ZelDatabaseDefinition read{};
        // A definition that cannot be read is left out, so positions in the result may differ from
        // the host's numbers. The dialog therefore names definitions to the host by their logical
        // name, never by position.
        if (!host.getDefinition(host.context, n, &read)) continue;
        // The host may leave a field null, which becomes an empty string here because std::string
        // must not be built from a null pointer.
        auto text = [](const char* p) { return std::string(p != nullptr ? p : ""); };
        definitions.push_back({text(read.logicalName), text(read.physicalName), text(read.host), text(read.code)});
    }
    return definitions;
}

// Asks for the user and password a connection test signs on with.
bool AskSignOn(wxWindow* pParent, std::string& user, std::string& password) {
    wxDialog dialog(pParent, wxID_ANY, "Test Connection");
    auto* pGrid = new wxFlexGridSizer(2, 6, 8);
    pGrid->Add(new wxStaticText(&dialog, wxID_ANY, "&User:"), 0, wxALIGN_CENTER_VERTICAL);
    // The user field starts with what the caller passed in, while the password always starts
    // empty.
    auto* pUser = new wxTextCtrl(&dialog, wxID_ANY, Wx(user), wxDefaultPosition, wxSize(200, -1));
    pGrid->Add(pUser, 1, wxEXPAND);
    pGrid->Add(new wxStaticText(&dialog, wxID_ANY, "&Password:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* pPassword = new wxTextCtrl(&dialog, wxID_ANY, "", wxDefaultPosition, wxSize(200, -1), wxTE_PASSWORD);
    pGrid->Add(pPassword, 1, wxEXPAND);
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    pSizer->Add(pGrid, 0, wxALL | wxEXPAND, 10);
    pSizer->Add(dialog.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
    dialog.SetSizerAndFit(pSizer);
    // On cancel the caller's strings stay untouched. They are written only after OK, while the
    // dialog and its fields still exist.
    if (dialog.ShowModal() != wxID_OK) return false;
    user = Utf8(pUser->GetValue());
    password = Utf8(pPassword->GetValue());
    return true;
}

// The host keeps the definitions and this dialog works on a copy. Each change goes to the host at
// once and the copy is read again, then closing asks the host to commit. The list selection
// decides what the fields show, and the engine decides whether the data sources can be used.
class DefinitionsDialog : public wxDialog {
public:
    DefinitionsDialog(wxWindow* pOwner, const ZelDatabaseHost& host, const std::string& preselect)
        : wxDialog(pOwner, wxID_ANY, "Database Definitions"), m_host(host) {
        auto* pSizer = new wxBoxSizer(wxHORIZONTAL);
        auto* pLeft = new wxBoxSizer(wxVERTICAL);
        pLeft->Add(new wxStaticText(this, wxID_ANY, "&Definitions:"), 0, wxBOTTOM, 4);
        m_pList = new wxListBox(this, ID_DEFINITIONS, wxDefaultPosition, wxSize(200, 220));
        pLeft->Add(m_pList, 1, wxEXPAND);
        pSizer->Add(pLeft, 1, wxEXPAND | wxALL, 10);

        auto* pRight = new wxBoxSizer(wxVERTICAL);
        auto* pGrid = new wxFlexGridSizer(2, 6, 8);
        // Adds a label and its edit field as the two cells of one row. The grid fills in the order
        // of the calls, so the order of the code is the order on screen.
        auto field = [&](const char* label, int nId) {
            pGrid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
            auto* pText = new wxTextCtrl(this, nId, "", wxDefaultPosition, wxSize(240, -1));
            pGrid->Add(pText, 1, wxEXPAND);
            return pText;
        };
        m_pName = field("&Name:", ID_NAME);
        pGrid->Add(new wxStaticText(this, wxID_ANY, "&Engine:"), 0, wxALIGN_CENTER_VERTICAL);
        m_pEngine = new wxChoice(this, ID_ENGINE);
        // Appended in table order, so a selected position can be used directly as an index into
        // kEngines.
        for (const Engine& engine : kEngines) m_pEngine->Append(engine.label);
        pGrid->Add(m_pEngine, 1, wxEXPAND);
        m_pHost = field("&Server:", ID_HOST);
        m_pDatabase = field("&Database:", ID_DATABASE);
        // The ODBC data sources: choosing one writes its connection text
        // into the database field, where a driver connection string may be
        // typed instead.
        pGrid->Add(new wxStaticText(this, wxID_ANY, "Data s&ource:"), 0, wxALIGN_CENTER_VERTICAL);
        m_pSource = new wxChoice(this, ID_SOURCE);
        pGrid->Add(m_pSource, 1, wxEXPAND);
        pRight->Add(pGrid, 0, wxEXPAND);
        auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
        for (const auto& [nId, label] : std::array<std::pair<int, const char*>, 4>{
                 {{ID_NEW, "&New"}, {ID_SAVE, "Sa&ve"}, {ID_DELETE, "De&lete"}, {ID_TEST, "&Test Connection..."}}})
            pButtons->Add(new wxButton(this, nId, label), 0, wxRIGHT, 6);
        pRight->Add(pButtons, 0, wxTOP, 10);
        pRight->AddStretchSpacer();
        pRight->Add(new wxButton(this, wxID_CLOSE, "&Close"), 0, wxALIGN_RIGHT | wxTOP, 10);
        pSizer->Add(pRight, 0, wxEXPAND | wxALL, 10);
        SetSizerAndFit(pSizer);
        // Escape closes as Close does: what changed is written.
        SetEscapeId(wxID_CLOSE);
        // A host without a test leaves this pointer null, and the button then stays grayed for the
        // life of the dialog.
        FindWindow(ID_TEST)->Enable(m_host.testConnection != nullptr);

        Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowSelected(); }, ID_DEFINITIONS);
        Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowEngine(); }, ID_ENGINE);
        Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { TakeSource(); }, ID_SOURCE);
        // Has to come before Refill, which ends in ShowEngine and looks for the current source
        // among those read here.
        ReadSources();
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { NewDefinition(); }, ID_NEW);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Save(); }, ID_SAVE);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Delete(); }, ID_DELETE);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Test(); }, ID_TEST);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseWriting(); }, wxID_CLOSE);
        // Comes last, as it fills controls that must all exist by now. An empty or unknown name
        // selects the first definition.
        Refill(preselect);
    }

    // Tells whether the host accepted a change while the dialog was open.
    bool Changed() const { return m_bChanged; }

private:
    // Reads everything again from the host and selects the given name. The list box and
    // m_definitions are filled in the same order, so a list position is an index into the vector.
    void Refill(const std::string& select) {
        m_definitions = ReadDefinitions(m_host);
        m_pList->Clear();
        // The first entry is the fallback when the name is empty or not found. An empty list has
        // no selection at all.
        int nSelect = m_definitions.empty() ? wxNOT_FOUND : 0;
        for (size_t n = 0; n < m_definitions.size(); ++n) {
            m_pList->Append(Wx(m_definitions[n].logical));
            if (!select.empty() && m_definitions[n].logical == select) nSelect = static_cast<int>(n);
        }
        m_pList->SetSelection(nSelect);
        // Setting a selection from code sends no event, so the fields have to be filled by hand.
        ShowSelected();
    }

    // Fills the fields from the selected definition, or with blanks and the first engine when
    // nothing is selected, which is the state for entering a new one.
    void ShowSelected() {
        const int nAt = m_pList->GetSelection();
        const Definition shown = nAt == wxNOT_FOUND ? Definition{"", "", "", kEngines[0].code}
                                                    : m_definitions[static_cast<size_t>(nAt)];
        m_pName->ChangeValue(Wx(shown.logical));
        m_pHost->ChangeValue(Wx(shown.host));
        m_pDatabase->ChangeValue(Wx(shown.physical));
        // A code that is not in the table leaves the engine unselected. The definition can still
        // be seen, but Save refuses it until an engine is picked.
        int nEngine = wxNOT_FOUND;
        for (size_t n = 0; n < kEngines.size(); ++n)
            if (shown.code == kEngines[n].code) nEngine = static_cast<int>(n);
        m_pEngine->SetSelection(nEngine);
        FindWindow(ID_DELETE)->Enable(nAt != wxNOT_FOUND);
        // Must follow the filling of the engine and database fields, since it reads both.
        ShowEngine();
    }

    bool OdbcChosen() const {
        const int nEngine = m_pEngine->GetSelection();
        return nEngine != wxNOT_FOUND && std::string(kEngines[static_cast<size_t>(nEngine)].code) == kOdbcCode;
    }

    // The data sources are offered for an ODBC definition only; the one the
    // database field names is shown chosen.
    void ShowEngine() {
        const bool bOdbc = OdbcChosen();
        m_pSource->Enable(bOdbc && !m_sources.empty());
        m_pDatabase->SetHint(bOdbc ? "DSN=name, or Driver=...;Server=...;Database=..." : "");
        int nSource = wxNOT_FOUND;
        // Compared with the text now in the field, not with the stored definition. For a source
        // named Sales, both "DSN=Sales" and plain "Sales" select it, while a driver connection
        // string matches none.
        const std::string database = Utf8(m_pDatabase->GetValue());
        for (size_t n = 0; n < m_sources.size(); ++n)
            if (database == "DSN=" + m_sources[n] || database == m_sources[n]) nSource = static_cast<int>(n);
        // For another engine the choice is cleared as well as disabled, so it does not show a
        // source that has no part in the definition.
        m_pSource->SetSelection(bOdbc ? nSource : wxNOT_FOUND);
    }

    void ReadSources() {
        m_sources.clear();
        m_pSource->Clear();
        // A host without data sources leaves this null. The list then stays empty and ShowEngine
        // keeps the choice disabled.
        if (m_host.getDataSource == nullptr) return;
        const char* lpszName = nullptr;
        const char* lpszDescription = nullptr;
        // The host gives no count: the sources are asked for from 0 upward until it reports that
        // there is none.
        for (int32_t n = 0; m_host.getDataSource(m_host.context, n, &lpszName, &lpszDescription); ++n) {
            const std::string name = lpszName != nullptr ? lpszName : "";
            const std::string description = lpszDescription != nullptr ? lpszDescription : "";
            // Every source is added to both lists, even one without a name, so a position in the
            // choice is also an index into m_sources. The description goes only into the visible
            // text: "Sales (Orders)" is shown while "Sales" is kept.
            m_sources.push_back(name);
            m_pSource->Append(Wx(description.empty() ? name : name + " (" + description + ")"));
        }
    }

    void TakeSource() {
        const int nAt = m_pSource->GetSelection();
        // Checks the engine too, so the database field of another kind of definition is never
        // overwritten.
        if (nAt == wxNOT_FOUND || !OdbcChosen()) return;
        m_pDatabase->ChangeValue(Wx("DSN=" + m_sources[static_cast<size_t>(nAt)]));
    }

    void NewDefinition() {
        // Clearing the selection makes ShowSelected blank the fields. Nothing reaches the host
        // until Save.
        m_pList->SetSelection(wxNOT_FOUND);
        ShowSelected();
        m_pName->SetFocus();
    }

    void Save() {
        const std::string name = Utf8(m_pName->GetValue());
        const int nEngine = m_pEngine->GetSelection();
        // Checked before the call because the engine position is used as an index below.
        if (name.empty() || nEngine == wxNOT_FOUND) {
            wxMessageBox("A definition needs a name and an engine.", GetTitle(), wxOK | wxICON_EXCLAMATION, this);
            return;
        }
        const std::string physical = Utf8(m_pDatabase->GetValue()), host = Utf8(m_pHost->GetValue());
        // The structure only points into the local strings, which have to live until putDefinition
        // has returned.
        const ZelDatabaseDefinition definition{name.c_str(), physical.c_str(), host.c_str(),
                                               kEngines[static_cast<size_t>(nEngine)].code};
        if (!m_host.putDefinition(m_host.context, &definition)) {
            wxMessageBox("The definition cannot be stored: its name or a field holds a character definitions cannot keep.",
                         GetTitle(), wxOK | wxICON_EXCLAMATION, this);
            // Returns without a refill, so what the user typed stays in the fields and can be
            // corrected.
            return;
        }
        m_bChanged = true;
        // Reading again shows the definition as the host now holds it and leaves it selected.
        Refill(name);
    }

    void Delete() {
        const int nAt = m_pList->GetSelection();
        if (nAt == wxNOT_FOUND) return;
        // The name is taken from the definition as read, not from the name field, which may have
        // been edited since.
        const std::string name = m_definitions[static_cast<size_t>(nAt)].logical;
        if (wxMessageBox(Wx("Delete the definition \"" + name + "\"?"), GetTitle(), wxYES_NO | wxICON_QUESTION, this) != wxYES)
            return;
        if (m_host.removeDefinition(m_host.context, name.c_str())) m_bChanged = true;
        // Refills whether or not the removal succeeded, so the list shows what the host really
        // holds. With no name to look for, the first definition is selected.
        Refill({});
    }

    // Signs on with the selected definition as the host holds it: only its name is passed, so
    // edits in the fields count only after Save.
    void Test() {
        const int nAt = m_pList->GetSelection();
        if (m_host.testConnection == nullptr || nAt == wxNOT_FOUND) return;
        std::string user, password;
        if (!AskSignOn(this, user, password)) return;
        m_host.testConnection(m_host.context, m_definitions[static_cast<size_t>(nAt)].logical.c_str(), user.c_str(),
                              password.c_str());
    }

    void CloseWriting() {
        // Without a change nothing is written and the dialog just closes.
        if (m_bChanged) {
            // Zeroed first, so the message ends cleanly even if the host fails without giving a
            // reason.
            std::array<char, 512> reason{};
            if (!m_host.commit(m_host.context, reason.data(), static_cast<int32_t>(reason.size()))) {
                wxMessageBox(Wx(std::string("The definitions could not be written: ") + reason.data()), GetTitle(),
                             wxOK | wxICON_STOP, this);
                // The dialog stays open after a failed write and the change stays marked, so the
                // next Close tries again.
                return;
            }
        }
        EndModal(wxID_CLOSE);
    }

    // Held by reference, so the host must outlive the dialog. Run sees to this by keeping the
    // dialog within its own call.
    const ZelDatabaseHost& m_host;
    std::vector<Definition> m_definitions;
    wxListBox* m_pList = nullptr;
    wxTextCtrl* m_pName = nullptr;
    wxChoice* m_pEngine = nullptr;
    wxTextCtrl* m_pHost = nullptr;
    wxTextCtrl* m_pDatabase = nullptr;
    wxChoice* m_pSource = nullptr;
    std::vector<std::string> m_sources;
    // Set once the host has accepted a change and never reset. It decides both whether closing
    // commits and what Run reports.
    bool m_bChanged = false;
};

// Adds nothing to the base: a controller keeps no state between runs, and all of it lives in the
// dialog.
struct Controller : ZelDatabaseController {};

// Deletes through the type that GetQuorvaneler created, within the plug-in that allocated it.
void Destroy(ZelDatabaseController* pController) { delete static_cast<Controller*>(pController); }

// Shows the dialog until it is closed and returns 1 if definitions changed, otherwise 0, also when
// there is no host. The database name, which may be null, is the one selected at the start.
int32_t Run(ZelDatabaseController*, const ZelDatabaseHost* pHost, void* pOwnerWindow, const char* lpszDatabase) {
    if (pHost == nullptr) return 0;
    // The owner crosses the plain interface as a void pointer and must really be a wxWindow, as
    // nothing here can check it.
    DefinitionsDialog dialog(static_cast<wxWindow*>(pOwnerWindow), *pHost, lpszDatabase != nullptr ? lpszDatabase : "");
    dialog.ShowModal();
    return dialog.Changed() ? 1 : 0;
}

// Nothing to wind up, as Run leaves nothing behind, but the table needs an entry.
void Finish(ZelDatabaseController*) {}

// Filled by position, so the order must follow the fields of ZelDatabaseControllerOps. It is
// static because controllers keep a pointer to it.
const ZelDatabaseControllerOps kOps{&Destroy, &Run, &Finish};

}  // namespace

// The way into the plug-in: C linkage keeps the name unmangled and the visibility keeps it
// exported, so it can be looked up by name. The caller gives the controller back through the first
// function of its table.
extern "C" __attribute__((visibility("default"))) ZelDatabaseController* GetQuorvaneler(void) {
    auto* pController = new Controller;
    pController->ops = &kOps;
    return pController;
}
