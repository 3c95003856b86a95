/*
 * Runs the query dialog: a notebook whose pages depend on the kind of meta-query being edited. The
 * pages work directly on the meta-query and report to the sheet through callbacks. When a page
 * asks for another form of the query, the sheet waits until the page's handler has returned,
 * converts the meta-query, deletes all pages and builds the new set. A record shared by all sheets
 * remembers the last kind and page, so the next sheet can open there. RunQuerySheet edits a
 * meta-query the caller holds; RunQueryDialog and EditListQuery wrap it for a QueryEditModel and
 * apply the edit after OK.
 */
#include "QueryDialog.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <vector>

#include "AtPowerQuery.h"
#include "CrosstabMetaQuery.h"
#include "ListMetaQuery.h"
#include "MetaQueryConverter.h"
#include "QueryCatalogSession.h"
#include "SQLMetaQuery.h"
#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/query/CrosstabDialogs.h"
#include "dialogs/query/CrosstabPage.h"
#include "dialogs/query/DialogEnd.h"
#include "dialogs/query/ListQueryPages.h"
#include "dialogs/query/QueryAccessPages.h"
#include "dialogs/query/QuerySheetPage.h"
#include "dialogs/query/SnapshotCrosstabPage.h"
#include "dialogs/query/SnapshotDataPage.h"
#include "dialogs/query/SqlQueryPage.h"
#include "dialogs/query/TemplateDataPage.h"
#include "dialogs/query/model/CrosstabEdges.h"

namespace querydlg {

namespace {

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

// Decides between the snapshot pages and the ordinary data pages. A meta-query without a query
// counts as not reading a snapshot.
bool ReadsSnapshot(const MetaQuery& metaQuery) {
    AtQuery* pQuery = metaQuery.GetQuery();
    if (pQuery == nullptr) return false;
    const int nKind = pQuery->GetDataSourceKind();
    return nKind == 1 || nKind == 2;
}

// One placeholder among the rows, columns or cells is enough, even if the meta-query does not call
// itself a template. The answer can thus change while the crosstab is edited; the sheet asks again
// each time it builds its pages.
bool HasPlaceholders(const CrosstabMetaQuery& metaQuery) {
    if (metaQuery.IsTemplate()) return true;
    for (CrosstabList list : {CrosstabList::Rows, CrosstabList::Columns, CrosstabList::Cells})
        for (LONG nId : CrosstabListIds(metaQuery, list))
            if (CrosstabColumnKind(metaQuery.GetColumn(nId)).IsAnyPlaceholder()) return true;
    return false;
}

// The access and data-source pages as pages of the sheet.
class AccessSheetPage : public QuerySheetPage, private IAccessPageSheet {
public:
    // The model gets this page as its IAccessPageSheet and calls back through it; the panel then
    // works on the same model.
    AccessSheetPage(wxWindow* pParent, MetaQuery& metaQuery, bool bCatalogOpen, std::function<void()> onModeChanged)
        : QuerySheetPage(pParent), m_model(metaQuery, *this, bCatalogOpen), m_onModeChanged(std::move(onModeChanged)) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        m_pPanel = new AccessPagePanel(this, m_model);
        pSizer->Add(m_pPanel, 1, wxEXPAND);
        SetSizer(pSizer);
    }
    void OnSetActive() override { m_pPanel->OnSetActive(); }
    // This page never refuses to be left. The model may call PostQueryConversion during this call,
    // while the notebook is still changing pages, so the sheet must not rebuild at that moment;
    // its callback just queues the work.
    bool OnKillActive() override {
        m_pPanel->OnKillActive();
        return true;
    }

private:
    void OnAccessModeChanged() override {}
    // The sheet fits its data page to the data source once the page is
    // left (a snapshot's rows have a page of their own).
    void PostQueryConversion(int) override {
        if (m_onModeChanged) m_onModeChanged();
    }
    AccessPageModel m_model;
    std::function<void()> m_onModeChanged;
    AccessPagePanel* m_pPanel = nullptr;
};

class DataSourceSheetPage : public QuerySheetPage {
public:
    DataSourceSheetPage(wxWindow* pParent, StructuredMetaQuery& metaQuery) : QuerySheetPage(pParent), m_model(metaQuery) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        pSizer->Add(new DataSourcePagePanel(this, m_model), 1, wxEXPAND);
        SetSizer(pSizer);
    }

private:
    DataSourcePageModel m_model;
};

// The snapshot data page as the first page of a list over a snapshot.
class SnapshotSheetPage : public QuerySheetPage {
public:
    // The number the page gives to onConversion goes straight into PostConversion, so it has to be
    // one of the codes that Convert knows.
    SnapshotSheetPage(wxWindow* pParent, IWxModalRunner& runner, ListMetaQuery& metaQuery,
                      std::function<void(int)> onConversion)
        : QuerySheetPage(pParent) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        m_pPage = new SnapshotDataPage(this, runner, metaQuery, ColumnMap::Instance(), std::move(onConversion));
        pSizer->Add(m_pPage, 1, wxEXPAND);
        SetSizer(pSizer);
    }
    // Filled again each time it comes to the front, as the other pages may have changed the same
    // meta-query meanwhile.
    void OnSetActive() override { m_pPage->Refill(); }

private:
    SnapshotDataPage* m_pPage = nullptr;
};

// The sheet itself. It keeps the notebook and m_pages in step, asks a page before leaving it, and
// replaces the whole page set when the query changes its form.
class QuerySheet : public wxDialog {
public:
    QuerySheet(wxWindow* pParent, IWxModalRunner& runner, std::unique_ptr<MetaQuery>& metaQuery,
               const QuerySheetSetup& setup)
        : wxDialog(pParent, wxID_ANY, Text(IDS_QUERY_DIALOG_TITLE), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
          m_runner(runner),
          m_metaQuery(metaQuery),
          m_setup(setup) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        m_pBook = new wxNotebook(this, kQueryNotebookId);
        pSizer->Add(m_pBook, 1, wxEXPAND | wxALL, 8);
        pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
        SetSizer(pSizer);
        if (auto* pSql = dynamic_cast<SQLMetaQuery*>(m_metaQuery.get()); pSql != nullptr && pSql->GetStatementKind() == 3)
            SetTitle(Text(IDS_QUERY_DIALOG_PROCEDURE_TITLE));
        AddPages(setup.nStartPage);
        // The size that fits the first page set becomes the smallest one allowed. A later
        // conversion does not fit the sheet again, so its pages have to live with the size the
        // user has.
        Fit();
        SetMinSize(GetSize());
        // AddPages has already laid the pages out once, but before Fit gave the notebook its real
        // size, so it is done again here.
        LayOutPagesInBook();
        // Bound after the first AddPages, which activates its page itself. A page that returns
        // false from OnKillActive keeps the user on it: the veto stops the change before the other
        // page is shown.
        m_pBook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [this](wxBookCtrlEvent& event) {
            if (m_bRebuilding) return;
            const int nOld = event.GetOldSelection();
            if (nOld >= 0 && static_cast<size_t>(nOld) < m_pages.size() && !m_pages[static_cast<size_t>(nOld)]->OnKillActive())
                event.Veto();
        });
        m_pBook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
            if (!m_bRebuilding) Activate(event.GetSelection());
            event.Skip();
        });
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialogWith(*this, wxID_CANCEL); }, wxID_CANCEL);
        CentreOnParent();
    }
    // Runs after Cancel as well, so the next sheet of the same kind opens on the page where this
    // one was left. The notebook still exists here, because child windows are deleted later, by
    // the base class.
    ~QuerySheet() override { LastSheetPage().nPage = m_pBook->GetSelection() >= 0 ? m_pBook->GetSelection() : 0; }

    // OK: the shown page lets go, then every page checks what it holds.
    void OnOk() {
        // With no pages the selection is -1: nothing is asked to let go and the loop below has
        // nothing to do.
        const int nShown = m_pBook->GetSelection();
        if (nShown >= 0 && !m_pages[static_cast<size_t>(nShown)]->OnKillActive()) return;
        for (size_t n = 0; n < m_pages.size(); ++n) {
            // The first page that refuses stops OK, and the pages after it are not asked. If page
            // 0 is shown and page 2 refuses, page 2 comes to the front and the dialog stays open.
            if (m_pages[n]->OnApply()) continue;
            if (static_cast<int>(n) != nShown) {
                // The flag keeps the event handlers out: the shown page has already let go above
                // and must not be asked twice. OnSetActive is therefore called by hand below.
                m_bRebuilding = true;
                m_pBook->SetSelection(n);
                m_bRebuilding = false;
                m_pages[n]->OnSetActive();
            }
            return;
        }
        // The caller has the last word, after all pages have accepted; a false answer leaves the
        // sheet open.
        if (m_setup.confirmOk && !m_setup.confirmOk(*m_metaQuery)) return;
        LastSheetPage().nPage = nShown >= 0 ? nShown : 0;
        EndDialogWith(*this, wxID_OK);
    }

    // A page to the front, left and shown as a tab click does it (an unshown
    // notebook tells nothing of a change made by code).
    bool Select(size_t nPage) {
        const int nShown = m_pBook->GetSelection();
        if (nShown == static_cast<int>(nPage)) return true;
        // A refusal leaves the selection as it was and tells the caller so.
        if (nShown >= 0 && !m_pages[static_cast<size_t>(nShown)]->OnKillActive()) return false;
        // Leaving and activating are done here by hand, so the handlers are muted; otherwise a
        // notebook that does send events would run both a second time.
        m_bRebuilding = true;
        m_pBook->SetSelection(nPage);
        m_bRebuilding = false;
        Activate(static_cast<int>(nPage));
        return true;
    }

private:
    void Activate(int nPage) {
        if (nPage >= 0 && static_cast<size_t>(nPage) < m_pages.size()) m_pages[static_cast<size_t>(nPage)]->OnSetActive();
    }

    void EnableOk(bool bEnable) {
        if (wxWindow* pOk = FindWindow(wxID_OK)) pOk->Enable(bEnable);
    }

    // The notebook and m_pages have to grow together: page events carry the notebook's index,
    // which is used directly in m_pages.
    void Add(QuerySheetPage* pPage, UINT nTitle) {
        m_pBook->AddPage(pPage, Text(nTitle));
        m_pages.push_back(pPage);
    }

    // The pages of the meta-query's kind, then the remembered page (or the
    // caller's, unless the kind changed) to the front.
    void AddPages(int nStartPage) {
        m_bRebuilding = true;
        Freeze();
        // Deletes the page windows too, so the pointers in m_pages are dropped at once. The list
        // model goes after the pages, because the data page was given a reference to it.
        m_pBook->DeleteAllPages();
        m_pages.clear();
        m_pListModel.reset();
        const SheetKind kind = SheetKindOf(*m_metaQuery);
        RememberedSheetPage& last = LastSheetPage();
        // With the same kind as last time, a remembered page 2 is used again, unless the caller
        // asks for page 1, which then wins. With another kind the sheet starts at 0, since page 2
        // may be something else there. A plain list is the exception: it follows the caller's page
        // even after another kind, as the next test shows.
        int nPage = kind == last.kind ? last.nPage : 0;
        if (kind == last.kind && nStartPage >= 0) nPage = nStartPage;
        if (kind != last.kind && kind == SheetKind::List && nStartPage >= 0) nPage = nStartPage;
        last.kind = kind;
        const bool bCatalogOpen = m_setup.pCatalogRoot != nullptr;
        const auto enableOk = [this](bool bEnable) { EnableOk(bEnable); };
        const auto refit = [this] { PostConversion(3); };
        switch (kind) {
            case SheetKind::List:
            case SheetKind::ListTemplate: {
                auto& list = static_cast<ListMetaQuery&>(*m_metaQuery);
                // Made for both list kinds, but only MakeDataPage is given it; the other pages
                // work on the list itself.
                m_pListModel = std::make_unique<QueryEditModel>(list);
                if (kind == SheetKind::List && ReadsSnapshot(list))
                    Add(new SnapshotSheetPage(m_pBook, m_runner, list, [this](int nCode) { PostConversion(nCode); }),
                        IDS_SNAPDATA_PAGE);
                else if (kind == SheetKind::ListTemplate)
                    Add(new TemplateDataPage(m_pBook, m_runner, list,
                                             TemplateDataPageSetup{m_setup.bListFrame, [this] { PostConversion(0); }}),
                        IDS_QUERY_PAGE_DATA);
                else
                    Add(MakeDataPage(m_pBook, m_runner, *m_pListModel, DataPageSetup{m_setup.pCatalogRoot, m_setup.bHasReport,
                                                                                        m_setup.bListFrame, enableOk,
                                                                                        [this] { PostConversion(0); },
                                                                                        m_setup.summarize}),
                        IDS_QUERY_PAGE_DATA);
                Add(MakeSortPage(m_pBook, list), IDS_QUERY_PAGE_SORT);
                Add(MakeGroupPage(m_pBook, list), IDS_QUERY_PAGE_GROUP);
                Add(MakeFilterPage(m_pBook, m_runner, list,
                                   FilterPageSetup{m_setup.pCatalogRoot, m_setup.bHasReport, kind == SheetKind::ListTemplate}),
                    IDS_QUERY_PAGE_FILTER);
                // These pages come last so that the numbers of the pages before them do not depend
                // on the setup. A plain list has Data 0, Sort 1, Group 2, Filter 3, then Access 4,
                // Profile 5 and Data Source 6. A list template has no Profile page, so there Data
                // Source is 5.
                if (m_setup.bAccessPages) {
                    Add(new AccessSheetPage(m_pBook, list, bCatalogOpen, refit), IDS_QUERY_PAGE_ACCESS);
                    if (kind == SheetKind::List) Add(MakeProfilePage(m_pBook, list, ProfileSetup(true)), IDS_QUERY_PAGE_PROFILE);
                    Add(new DataSourceSheetPage(m_pBook, list), IDS_QUERY_PAGE_DATA_SOURCE);
                }
                break;
            }
            case SheetKind::Crosstab:
            case SheetKind::CrosstabTemplate: {
                auto& crosstab = static_cast<CrosstabMetaQuery&>(*m_metaQuery);
                CrosstabPageHooks hooks;
                hooks.enableOk = enableOk;
                hooks.convertToList = [this] { PostConversion(1); };
                if (kind == SheetKind::Crosstab && ReadsSnapshot(crosstab))
                    Add(new SnapshotCrosstabPage(m_pBook, m_runner, crosstab,
                                                 SnapshotCrosstabPageSetup{enableOk, [this] { PostConversion(1); }}),
                        IDS_XTAB_PAGE_TITLE);
                else
                    for (const auto& [pPage, nTitle] :
                         MakeCrosstabPages(m_pBook, m_runner, crosstab, kind == SheetKind::CrosstabTemplate,
                                           m_setup.pCatalogRoot, hooks))
                        Add(pPage, nTitle);
                // The number of this page depends on how many pages the crosstab part added: the
                // snapshot form adds one, MakeCrosstabPages as many as it returns.
                Add(MakeSortPage(m_pBook, crosstab), IDS_QUERY_PAGE_SORT);
                Add(MakeFilterPage(m_pBook, m_runner, crosstab,
                                   FilterPageSetup{m_setup.pCatalogRoot, m_setup.bHasReport,
                                                   kind == SheetKind::CrosstabTemplate}),
                    IDS_QUERY_PAGE_FILTER);
                if (m_setup.bAccessPages) {
                    Add(new AccessSheetPage(m_pBook, crosstab, bCatalogOpen, refit), IDS_QUERY_PAGE_ACCESS);
                    Add(MakeProfilePage(m_pBook, crosstab, ProfileSetup(false, kind == SheetKind::CrosstabTemplate)),
                        IDS_QUERY_PAGE_PROFILE);
                    Add(new DataSourceSheetPage(m_pBook, crosstab), IDS_QUERY_PAGE_DATA_SOURCE);
                }
                break;
            }
            case SheetKind::Sql: {
                auto& sql = static_cast<SQLMetaQuery&>(*m_metaQuery);
                Add(MakeSqlPage(m_pBook, sql), IDS_QUERY_PAGE_SQL);
                Add(MakeGroupPage(m_pBook, sql), IDS_QUERY_PAGE_GROUP);
                if (m_setup.bAccessPages) {
                    Add(new AccessSheetPage(m_pBook, sql, bCatalogOpen, refit), IDS_QUERY_PAGE_ACCESS);
                    Add(MakeProfilePage(m_pBook, sql, ProfileSetup(false)), IDS_QUERY_PAGE_PROFILE);
                }
                break;
            }
            // The notebook stays empty. The selection and activation below both check for that, so
            // nothing is shown and OK goes on to the caller's confirmation.
            case SheetKind::None: break;
        }
        // The page set may be shorter than last time. A list sheet left on page 5 and opened again
        // without the access pages has four pages, 0 to 3, so it starts at 0.
        if (nPage < 0 || static_cast<size_t>(nPage) >= m_pages.size()) nPage = 0;
        if (!m_pages.empty()) m_pBook->SetSelection(static_cast<size_t>(nPage));
        last.nPage = nPage;
        Thaw();
        m_bRebuilding = false;
        // An old page may have turned OK off. It is turned on before Activate, so that whatever
        // the page coming to the front decides about it stands.
        EnableOk(true);
        // The selection above was made with the handlers muted, so the page has not yet been told
        // that it is in front.
        Activate(nPage);
        Layout();
        LayOutPagesInBook();
    }

    // A page is made at the toolkit's default size and lays itself out there
    // (a page that shows or hides controls as it starts, or as it comes to
    // the front); the notebook sizes its pages only as the sheet first
    // shows, after the toolkit has given each control the size that small
    // layout left it (no room at all: a check box measured at a negative
    // size). Every page is laid out beforehand at the room the notebook
    // gives it.
    void LayOutPagesInBook() {
        // The size the notebook needs around an empty page is its border and tabs. With a notebook
        // of 600 by 400 and decorations of 8 by 30, each page gets 592 by 370.
        const wxSize decorations = m_pBook->CalcSizeFromPage(wxSize(0, 0));
        const wxSize area(m_pBook->GetSize().x - decorations.x, m_pBook->GetSize().y - decorations.y);
        // Before the notebook has a usable size there is nothing to lay out; going on would cause
        // the negative sizes described above.
        if (area.x <= 0 || area.y <= 0) return;
        for (QuerySheetPage* pPage : m_pages) {
            pPage->SetSize(area);
            pPage->Layout();
        }
    }

    // The Profile page's setup: a list may become typed-in SQL from it.
    ProfilePageSetup ProfileSetup(bool bConvertible, bool bPlaceholders = false) {
        ProfilePageSetup profile;
        profile.bPlaceholders = bPlaceholders;
        // Set for a plain list alone. For the other kinds the function stays empty, which tells
        // the page that there is no conversion.
        if (bConvertible) profile.convertToSql = [this](WORD wMode) { PostConversion(2, wMode); };
        profile.showDetail = m_setup.showDetail;
        profile.describeColumns = m_setup.describeColumns;
        // The build runs with this sheet as the parent window and through the same modal runner; a
        // null result is passed on to the page.
        profile.buildCrosstab = [this](MetaQuery& metaQuery) { return RunCrosstabBuild(this, m_runner, metaQuery); };
        return profile;
    }

    // A page asks for the query in another form; the sheet changes it once
    // the page's own handler returned.
    void PostConversion(int nCode, WORD wMode = 0) {
        // Convert deletes every page, including the one whose handler is running now. Called
        // directly, it would return into a deleted object; CallAfter runs it from the event loop
        // instead. The code and mode are copied into the queued call.
        CallAfter([this, nCode, wMode] { Convert(nCode, wMode); });
    }

    // Code 0 turns a list into a crosstab, 1 a crosstab into a list, 2 a list into SQL in the mode
    // wMode, and 3 rebuilds the pages over the same meta-query. The other codes ignore wMode.
    void Convert(int nCode, WORD wMode) {
        wxBusyCursor busy;
        MetaQueryConverter converter(m_setup.pDocument);
        MetaQuery* pConverted = nullptr;
        if (nCode == 0) {
            auto* pList = dynamic_cast<ListMetaQuery*>(m_metaQuery.get());
            // The kind is checked when the request runs, not when it was posted. If two requests
            // for a crosstab are queued, the first replaces the list and the second finds none and
            // does nothing.
            if (pList == nullptr) return;
            pConverted = converter.ListToCrosstab(*pList, nullptr);
            if (pConverted == nullptr) ZelMessageBoxById(IDS_QUERY_TO_CROSSTAB_FAILED, MB_ICONEXCLAMATION);
        } else if (nCode == 1) {
            auto* pCrosstab = dynamic_cast<CrosstabMetaQuery*>(m_metaQuery.get());
            if (pCrosstab == nullptr) return;
            pConverted = converter.CrosstabToList(*pCrosstab, nullptr);
        } else if (nCode == 2) {
            auto* pList = dynamic_cast<ListMetaQuery*>(m_metaQuery.get());
            if (pList == nullptr) return;
            pConverted = converter.ListToSql(*pList, wMode);
            if (pConverted == nullptr) {
                ZelMessageBoxById(IDS_QUERY_TO_SQL_FAILED, MB_ICONEXCLAMATION);
                // The pages are still those of the list, so after a failed conversion the user can
                // go on editing where they were.
                return;
            }
            // The title says what the query became.
            SetTitle(Text(wMode == SqlConversion::ProcedureCall ? IDS_QUERY_DIALOG_PROCEDURE_TITLE
                          : wMode == SqlConversion::Generated   ? IDS_QUERY_DIALOG_GENERATED_SQL_TITLE
                                                                : IDS_QUERY_DIALOG_SQL_TITLE));
        } else if (nCode == 3) {
            // The data page follows the data source: the shown page stays.
            const int nShown = m_pBook->GetSelection();
            // The selection is read now, after the tab change that led here has finished, so it is
            // the page the user went to and not the access page they left. In a list the snapshot
            // page and the data page both take place 0, so the number still means the same page.
            AddPages(nShown);
            return;
        }
        if (pConverted != nullptr) {
            // The pages go before the meta-query they show.
            m_bRebuilding = true;
            // Emptying the notebook may change its selection; the flag keeps the handlers from
            // reaching into pages that are being deleted.
            m_pBook->DeleteAllPages();
            m_pages.clear();
            // The model refers to the old list, so it has to go before the meta-query is replaced.
            m_pListModel.reset();
            m_bRebuilding = false;
            // The old meta-query's working copy becomes the converted
            // query's source; the converter kept what it needs.
            m_metaQuery.reset(pConverted);
        }
        // The remembered number belongs to the old page set: a list left on page 5 that became a
        // crosstab starts on page 0. After a failed list-to-crosstab conversion this point is
        // reached too, and the pages are built again over the unchanged list.
        LastSheetPage().nPage = 0;
        LastSheetPage().kind = SheetKind::None;
        AddPages(0);
    }

    IWxModalRunner& m_runner;
    // This is the caller's own pointer, not a copy. A conversion replaces what the caller holds at
    // once, and a later Cancel does not bring the old meta-query back.
    std::unique_ptr<MetaQuery>& m_metaQuery;
    QuerySheetSetup m_setup;
    std::unique_ptr<QueryEditModel> m_pListModel;
    wxNotebook* m_pBook = nullptr;
    // Not owned; the notebook deletes the pages. The order is that of the tabs.
    std::vector<QuerySheetPage*> m_pages;
    // True while code changes the notebook, so that both page handlers ignore the events. Whoever
    // sets it has to do the leaving and activating itself.
    bool m_bRebuilding = false;
};

}  // namespace

// Gives false for a window that is not a query sheet, and also when the shown page refuses to be
// left.
bool SelectSheetPage(wxWindow& sheet, size_t nPage) {
    auto* pSheet = dynamic_cast<QuerySheet*>(&sheet);
    return pSheet != nullptr && pSheet->Select(nPage);
}

// The real type of the meta-query decides, then whether it is a template. A list counts as a
// template just by its own flag, a crosstab also by the placeholders among its columns. Any other
// type gives None, for which the sheet has no pages.
SheetKind SheetKindOf(const MetaQuery& metaQuery) {
    if (auto* pList = dynamic_cast<const ListMetaQuery*>(&metaQuery))
        return pList->IsTemplate() ? SheetKind::ListTemplate : SheetKind::List;
    if (auto* pCrosstab = dynamic_cast<const CrosstabMetaQuery*>(&metaQuery))
        return HasPlaceholders(*pCrosstab) ? SheetKind::CrosstabTemplate : SheetKind::Crosstab;
    if (dynamic_cast<const SQLMetaQuery*>(&metaQuery) != nullptr) return SheetKind::Sql;
    return SheetKind::None;
}

// One record for the whole program run, made at the first call and returned by reference so that
// the sheets can write to it. The page number has a meaning only together with the kind stored
// beside it.
RememberedSheetPage& LastSheetPage() {
    static RememberedSheetPage last;
    return last;
}

int RunQuerySheet(wxWindow* pParent, IWxModalRunner& runner, std::unique_ptr<MetaQuery>& metaQuery,
                  const QuerySheetSetup& setup) {
    QuerySheet sheet(pParent, runner, metaQuery, setup);
    // Every answer other than OK counts as Cancel. In both cases metaQuery may hold another object
    // than before, so callers must not keep an older raw pointer to it.
    return runner.Run(sheet, "query-dialog") == wxID_OK ? wxID_OK : wxID_CANCEL;
}

QueryEditModel::Applied RunQueryDialog(wxWindow* pParent, IWxModalRunner& runner, QueryEditModel& model,
                                       QueryPage startPage, AtCatList* pCatalogRoot) {
    // The sheet holds the model's meta-query for the run and gives it back.
    std::unique_ptr<MetaQuery> pHeld(&model.GetMetaQuery());
    QuerySheetSetup setup;
    setup.pCatalogRoot = pCatalogRoot;
    // The value is used as a page number, so the order of QueryPage has to match the order in
    // which AddPages adds the list pages.
    setup.nStartPage = static_cast<int>(startPage);
    const int nResult = RunQuerySheet(pParent, runner, pHeld, setup);
    // Takes the meta-query out of pHeld without deleting it, since the model goes on using its own
    // one after the sheet has closed.
    MetaQuery* pBack = pHeld.release();
    if (pBack != &model.GetMetaQuery()) {
        // A list edit ends as a list: another kind's meta-query goes.
        delete pBack;
        return QueryEditModel::Applied::Nothing;
    }
    // The pages changed the working meta-query as the user went along, so Cancel does not undo
    // these changes; it leaves out Apply.
    if (nResult != wxID_OK) return QueryEditModel::Applied::Nothing;
    return model.Apply();
}

QueryEditModel::Applied EditListQuery(wxWindow* pParent, IWxModalRunner& runner, AtPowerQuery& query,
                                      QueryPage startPage, const QueryAppliedStep& afterApply,
                                      AtCatList* pCatalogRoot) {
    // The model lives for this one call, so edits that were not applied are dropped with it.
    QueryEditModel model(query);
    const QueryEditModel::Applied applied = RunQueryDialog(pParent, runner, model, startPage, pCatalogRoot);
    // Called while the model still exists, because the step receives it by reference; it must not
    // keep that reference. Nothing is reported when nothing was applied.
    if (applied != QueryEditModel::Applied::Nothing && afterApply) afterApply(model, applied);
    return applied;
}

}  // namespace querydlg
