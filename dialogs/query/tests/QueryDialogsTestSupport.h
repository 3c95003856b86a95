// What the query dialogs' window tests share: a modal runner that answers
// each dialog by its name, and finding and pressing a dialog's controls.
#pragma once

#include <wx/dialog.h>
#include <wx/event.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "EngineQueryFixture.h"
#include "MetaQuerySession.h"
#include "WxModal.h"
#include "WxToolkit.h"
#include "catalog/model/AtFolder.h"
#include "controls/ZelTreeCtrl.h"
#include "dialogs/catalog/CatalogTrees.h"
#include <vector>

namespace querydlgtest {

class AnsweringRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string& name) override {
        auto handler = handlers.find(name);
        return handler != handlers.end() ? handler->second(dialog) : static_cast<int>(wxID_CANCEL);
    }
    std::map<std::string, std::function<int(wxDialog&)>> handlers;
};

template <class T>
T& Control(wxWindow& window, int nId) {
    auto* pControl = dynamic_cast<T*>(window.FindWindow(nId));
    if (pControl == nullptr) throw std::runtime_error("no control " + std::to_string(nId));
    return *pControl;
}

// The command event of the control, as a click sends it.
inline void Send(wxWindow& window, int nId, wxEventType type, int nInt = 0) {
    wxCommandEvent event(type, nId);
    event.SetEventObject(window.FindWindow(nId));
    event.SetInt(nInt);
    window.FindWindow(nId)->GetEventHandler()->ProcessEvent(event);
}

inline void Press(wxWindow& window, int nId) { Send(window, nId, wxEVT_BUTTON); }

// The item under a folder of a catalog item tree, its folder opened as the
// user opens it.
inline TreeItem CatalogItem(CatalogItemTree& tree, const std::string& folder, const std::string& item) {
    TreeItemBook& book = tree.Book();
    for (TreeItem top : book.VisibleItems()) {
        if (book.GetItemText(top) != folder) continue;
        book.Expand(top, kTreeExpanded);
        for (TreeItem child : book.GetChildren(top))
            if (book.GetItemText(child) == item) return child;
    }
    ADD_FAILURE() << "no item " << folder << "\\" << item;
    return kNoTreeItem;
}

// The tree's item whose label is the text (its nth such item).
inline wxTreeItemId ItemLabelled(ZelTreeWindow& tree, const std::string& text, int nMatch = 0) {
    TreeItemBook& book = tree.Book();
    for (TreeItem item : book.VisibleItems())
        if (book.GetItemText(item) == text && nMatch-- == 0) return tree.WxItem(item);
    ADD_FAILURE() << "no item " << text;
    return wxTreeItemId();
}

// The tree's nth shown item chosen as a click chooses it, without the
// mouse (for a dialog a test answers without showing it).
inline void ChooseTreeRow(ZelTreeWindow& tree, size_t n) {
    const std::vector<TreeItem> items = tree.Book().VisibleItems();
    if (n >= items.size()) {
        ADD_FAILURE() << "no row " << n;
        return;
    }
    tree.Book().ApplyClick(items[n], false, false);
    ZelTreeEvent click(ZEL_EVT_TREE_ITEM_CLICKED, &tree, items[n]);
    click.SetEventObject(&tree);
    tree.ProcessWindowEvent(click);
    ZelWxPumpUntil([] { return false; }, 50);
}

// The labels of the tree's shown items, top to bottom.
inline std::vector<std::string> TreeLabels(ZelTreeWindow& tree) {
    std::vector<std::string> labels;
    for (TreeItem item : tree.Book().VisibleItems()) labels.push_back(tree.Book().GetItemText(item));
    return labels;
}

// A report's list query over the sample catalog, with the toolkit started
// on the virtual X server (skipped without a display).
class QueryWindowTest : public sqlq::EngineQueryTest {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        std::string why;
        ASSERT_TRUE(ZelWxStart(why)) << why;
    }

    MetaQuerySessionScope m_session;
    AtPowerQuery m_query;
    AnsweringRunner m_runner;
};

// The same with the customers' company name, credit limit and city as the
// query's columns.
class CustomersQueryWindowTest : public QueryWindowTest {
protected:
    void SetUp() override {
        QueryWindowTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        AddColumn(m_query, "Customers", "Company Name");
        AddColumn(m_query, "Customers", "Credit Limit");
        AddColumn(m_query, "Customers", "City");
    }
};

}  // namespace querydlgtest
