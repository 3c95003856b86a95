// A headless report view for the format, arrangement and insert commands:
// a 1000 by 800 report whose body holds two text fields and a box, with
// the view's real undo stack over the report, a recording fake of the
// dialogs and a recording fake of the recent-insert store.
#pragma once

#include "view/FormatViewDialogs.h"
#include "view/InsertKindCommands.h"
#include "view/ReportViewInput.h"
#include "view/UndoStack.h"
#include "view/ViewCommandTarget.h"

#include "output/instances/InRepFr.h"
#include "output/instances/InTextFrFonts.h"
#include "layout/model/TextFrameServices.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/PageTestReport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace viewfmttest {

// One object plays the document for both the view and the undo stack: the fixture hands it to
// ReportView and to Undo, so both work on the same pReport. It owns neither the view nor the
// report.
class FakeDocument : public IReportViewDocument, public IUndoDocument {
public:
    BOOL GetScreenMode() const override { return TRUE; }
    void SetScreenReport(BOOL) override {}
    BOOL RunReportQueries() override { return TRUE; }
    BOOL HasPendingQuery() const override { return FALSE; }
    BOOL IsLayoutEditAllowed() const override { return editAllowed; }
    void SetModifiedFlag(BOOL bModified) override { modified = bModified; }
    // The hint is recorded before it is passed on, so it counts even with no view attached. The
    // null check is needed because pView is set only after the view is built, and is cleared again
    // before the view is destroyed.
    void UpdateAllViews(int nHint) override {
        hints.push_back(nHint);
        if (pView != nullptr) pView->OnUpdate(nHint);
    }
    // ---- IUndoDocument: the steps are snapshots of the test's report ----
    AtRepFr* GetReport() override { return pReport; }
    // A restore would put another report in place of the one the fixture holds in m_pReport.
    // ADD_FAILURE marks the test as failed but lets it run on.
    void SetReport(AtRepFr*) override { ADD_FAILURE() << "these tests do not undo"; }
    BOOL HasPathName() const override { return FALSE; }
    void ViewsAfterRestore(bool, int) override {}
    void DeleteContents() override {}

    BOOL editAllowed = TRUE;
    BOOL modified = FALSE;
    std::vector<int> hints;
    ReportView* pView = nullptr;
    AtRepFr* pReport = nullptr;
};

// The layout services with the application's list of condition styles
// (kept empty: these reports have no styles).
class LayoutServices : public insttest::PlainLayoutServices {
public:
    ZVStyle* FindStyle(const CString&) override { return nullptr; }
    void ClearConditionStyles() override {}
    void AddConditionStyle(const ZVStyle&) override {}
};

class FakeHost : public IReportViewHost {
public:
    void InvalidateView() override {}
    void EnablePageButtons(bool) override {}
};

class FakeWindow : public IViewInputWindow {
public:
    // Holds the mouse while a button is down, so that a press and its
    // release make a click.
    void SetCapture() override { bCaptured = true; }
    void ReleaseCapture() override { bCaptured = false; }
    bool HasCapture() const override { return bCaptured; }
    bool bCaptured = false;
    void StartTimer(UINT, UINT) override {}
    void KillTimer(UINT) override {}
    void SetCursor(UINT nCursorId) override { cursor = nCursorId; }
    CPoint ClientToScreen(CPoint point) const override { return point; }
    // ClientToScreen changes nothing here, so this point lies outside the 800 by 600 client area
    // that the fixture sets.
    CPoint GetCursorPos() const override { return CPoint(-500, -500); }
    ReportView::ScreenExtent GetScreenExtent() const override { return {1920, 1040, 20}; }
    void RepaintFeedback() override {}
    void ShowContextMenu(const std::vector<AtRepObj*>&, CPoint) override {}
    UINT cursor = 0;
};

// Records every dialog it is asked for and answers with `ok`.
class FakeDialogs : public IFormatViewDialogs {
public:
    // The default values let a dialog without page, kind or objects be recorded by its name alone,
    // as in {"cell"}. The name points to a string literal, so compare its text and not the
    // pointer.
    struct Call {
        const char* dialog;
        int nPage = 0;
        ObjectSheetKind kind = ObjectSheetKind::Common;
        size_t nObjects = 0;
    };
    bool FormatObjects(ViewCommandTarget&, const std::vector<AtRepObj*>& objects, int nPage) override {
        calls.push_back({"format", nPage, ObjectSheetKind::Common, objects.size()});
        return ok;
    }
    bool ObjectProperties(ViewCommandTarget&, ObjectSheetKind kind, const std::vector<AtRepObj*>& objects,
                          int nPage) override {
        calls.push_back({"object", nPage, kind, objects.size()});
        return ok;
    }
    bool ConditionalFormats(ViewCommandTarget&, ReportQueryMediator*, CObList& working, bool&) override {
        // nObjects holds the number of entries in the working list here, not a number of report
        // objects.
        calls.push_back({"conditional", 0, ObjectSheetKind::Common, static_cast<size_t>(working.GetCount())});
        return ok;
    }
    void QueryGroupPage(ViewCommandTarget&) override { calls.push_back({"query-group"}); }
    void CellDetail(const CString& text) override {
        calls.push_back({"cell"});
        cellText = text;
    }
    bool ChooseTemplate(CString& rPath) override {
        calls.push_back({"template"});
        // The path is written even when ok is false, so a caller that is told of a cancel still
        // finds templatePath in its variable.
        rPath = templatePath;
        return ok;
    }
    bool ApplyTemplate(ViewCommandTarget&, const CString&) override {
        calls.push_back({"apply"});
        // This answers with templateOpens and not with ok, so a test can accept the chosen path
        // and still have the template fail to open.
        return templateOpens;
    }
    bool FormatStyles(ViewCommandTarget&, bool bHasSelection) override {
        // The page slot carries the selection flag: 1 with a selection, 0 without.
        calls.push_back({"styles", bHasSelection ? 1 : 0});
        return ok;
    }
    bool InsertOther(InsertKindCommands& commands, UINT& rnKind) override {
        calls.push_back({"insert"});
        // A cancel is recorded as a call but creates nothing and leaves rnKind as the caller set
        // it.
        if (!ok) return false;
        // The dialog makes the chosen kind through the view and remembers
        // it as the Insert Other model does.
        if (!commands.CreateObjectsForInsertKind(chosenKind)) return false;
        // This is reached only once the objects were made, so a failed creation never changes the
        // remembered kinds. With rememberChosen off, the kind is still created and returned.
        if (rememberChosen) commands.RememberInsertKind(chosenKind);
        rnKind = chosenKind;
        return true;
    }
    // Refusals go to their own list, so they do not add to the calls a test counts.
    void RefuseInsertLast(UINT nCommand) override { refused.push_back(nCommand); }

    bool ok = true;
    bool templateOpens = true;
    CString templatePath;
    UINT chosenKind = 0;
    bool rememberChosen = true;
    CString cellText;
    std::vector<Call> calls;
    std::vector<UINT> refused;
};

class FakeRecentStore : public IRecentInsertStore {
public:
    RecentInserts Load() override { return kinds; }
    void Save(const RecentInserts& saved) override { kinds = saved; }
    // A test can fill this before the command runs, and read it afterwards to see what was saved.
    RecentInserts kinds{};
};

class ViewFormatTest : public ::testing::Test {
protected:
    ViewFormatTest() {
        InstallInstanceServices();
        m_pReport = std::make_unique<AtRepFr>(AtRepFr::NewReport{});
        m_pReport->SetMargins(RECT{0, 0, 0, 0});
        m_pReport->SetPageSize(SIZE{1000, 800});
        m_pReport->BindQuery(insttest::QueryWithRows(1));
        m_pText1 = insttest::NewText(SIZE{300, 60}, "North", nullptr);
        m_pText2 = insttest::NewText(SIZE{300, 60}, "South", nullptr);
        m_pBox = insttest::BorderedBox(200, 100, RGB(0x20, 0x20, 0x80));
        // The three objects do not overlap: the texts cover x 50 to 350, at y 50 to 110 and 200 to
        // 260, and the box starts at x 500. The texts share their left edge, and the first text
        // and the box share their top.
        m_pReport->GetBodyFrame()->AddChild(m_pText1, SIZE{50, 50});
        m_pReport->GetBodyFrame()->AddChild(m_pText2, SIZE{50, 200});
        m_pReport->GetBodyFrame()->AddChild(m_pBox, SIZE{500, 50});
        m_document.pReport = m_pReport.get();
        m_undo.SetDocument(&m_document);
        m_defaults.hasDefaultPrinter = true;
        m_pView = std::make_unique<ReportView>(*m_pReport, m_document, m_host, m_printers, m_defaults, CSize(16, 16));
        // The document must know the view before the updates below, or a hint sent through
        // UpdateAllViews during them would not reach it.
        m_document.pView = m_pView.get();
        m_pView->SetClientRect(CRect(0, 0, 800, 600), 16);
        m_pView->OnInitialUpdate();
        // The test makes these calls itself, since there is no window to bring them. This one goes
        // straight to the view, so the call itself adds nothing to the document's hints.
        m_pView->OnUpdate(kHintRebuild);
        m_pInput = std::make_unique<ReportViewInput>(*m_pView, m_document, m_window);
        // The selection lives in the input object, and Target and Select both use this one.
        m_pInput->Selection().SetView(m_pView.get());
    }
    // The input works on the view, so it goes first. The document then forgets the view before the
    // view is destroyed, so that no late hint reaches a dead object. The report goes later, with
    // the members.
    ~ViewFormatTest() override {
        m_pInput.reset();
        m_document.pView = nullptr;
        m_pView.reset();
    }

    ViewCommandTarget Target(bool bCtrl = false) {
        return ViewCommandTarget(*m_pView, m_pInput->Selection(), m_undo, m_document, bCtrl);
    }
    void Select(std::initializer_list<AtRepObj*> objects) {
        m_pInput->Selection().Clear();
        for (AtRepObj* pObject : objects) m_pInput->Selection().SelectAllOf(pObject);
    }
    int UndoCount() const { return m_undo.UndoCount(); }
    InRepFr* Page() const { return m_pView->GetCurrentPageInstance(); }
    // Gives the rectangle of the first instance on the current page, or an empty one if the object
    // has none there. Page() must not be null.
    CRect PageRectOf(AtRepObj* pObject) const {
        std::vector<InRepObj*> list;
        Page()->CollectInstancesOf(pObject, list);
        return list.empty() ? CRect() : CRect(list.front()->GetPageRect());
    }

    LayoutServices m_services;
    // Text frames measure their fonts on the view's device context.
    DrawingTextFrameServices m_textServices;
    // Takes the address of m_textServices, so it must be declared after it. Members are destroyed
    // in reverse order, so the scope also ends before the services do.
    TextFrameServicesScope m_textScope{&m_textServices};
    FakeDocument m_document;
    FakeHost m_host;
    FakeWindow m_window;
    FakeDialogs m_dialogs;
    FakeRecentStore m_recent;
    Undo m_undo;
    ViewPrinterCache m_printers{ReferencePrinterFactory()};
    ViewPrinterDefaults m_defaults;
    std::unique_ptr<AtRepFr> m_pReport;
    AtTextFr* m_pText1 = nullptr;
    AtTextFr* m_pText2 = nullptr;
    AtRepObj* m_pBox = nullptr;
    std::unique_ptr<ReportView> m_pView;
    std::unique_ptr<ReportViewInput> m_pInput;
};

}  // namespace viewfmttest
