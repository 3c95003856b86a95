// The hierarchical list box in a dialog: what the dialog hears of double
// clicks and selection changes, the keys, and the entries as drawn (against
// a golden picture).
#include "controls/tests/ControlsWindowTest.h"
#include "platform/wxui/tests/WindowGoldens.h"

#include <wx/dcmemory.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/HierListBox.h"
#include "controls/model/MetaListModels.h"
#include "controls/model/tests/NodeListModel.h"

namespace {

using Node = TestNode;
using NodeList = TestNodeList;

// Draws the entries one under the other, as the list does.
class SampledList : public HierListBox {
public:
    using HierListBox::HierListBox;
    // Every entry gets the height measured for entry 0, so with three entries of height h the last
    // one starts at 2h. The model must already hold entries, or the bitmap would have no height.
    wxImage Sample(int width) {
        const int height = static_cast<int>(OnMeasureItem(0));
        wxBitmap bitmap(width, height * Model().GetCount(), 24);
        {
            // The DC lives in its own block so that it lets go of the bitmap before the bitmap is
            // converted to an image.
            wxMemoryDC dc(bitmap);
            dc.SetFont(GetFont());
            for (int i = 0; i < Model().GetCount(); ++i)
                OnDrawItem(dc, wxRect(0, i * height, width, height), static_cast<size_t>(i));
        }
        return bitmap.ConvertToImage();
    }
};

class HierListWindowTest : public ControlsWindowTest {
protected:
    // Builds root with SALESDB, ORDERS and CUSTOMERS under it, and ID and PRICE under ORDERS.
    // ORDERS is therefore the one entry below root that can open.
    HierListWindowTest() {
        for (Node* p : {&db, &orders, &customers}) Attach(root, *p);
        Attach(orders, id);
        Attach(orders, price);
    }
    static void Attach(Node& parent, Node& child) { parent.Attach(child); }
    // Sends the event through the list's own handler first. As a command event it climbs to the
    // dialog only if the list lets it pass, which is what the double click test counts.
    static void Command(wxWindow& list, wxEventType type) {
        wxCommandEvent event(type, list.GetId());
        event.SetEventObject(&list);
        list.GetEventHandler()->ProcessEvent(event);
    }
    Node root{"root"}, db{"SALESDB", {kCellDatabase}}, orders{"ORDERS", {kCellTable}},
        customers{"CUSTOMERS", {kCellTable}}, id{"ID", {kCellColumn}}, price{"PRICE", {kCellColumn, kCellKeyMark}};
};

TEST_F(HierListWindowTest, TheDialogHearsTheDoubleClickOfALeafOnly) {
    wxDialog dialog(nullptr, wxID_ANY, "Tables");
    auto* pList = new HierListBox(&dialog, 950, std::make_unique<NodeList>(root, false), HierListImageStrip(),
                                  wxDefaultPosition, wxSize(200, 150));
    int doubleClicks = 0, selections = 0;
    dialog.Bind(wxEVT_LISTBOX_DCLICK, [&](wxCommandEvent&) { ++doubleClicks; });
    dialog.Bind(wxEVT_LISTBOX, [&](wxCommandEvent& event) {
        EXPECT_EQ(event.GetId(), 950);
        ++selections;
    });
    pList->Rebuild();
    // The rebuild itself reports a selection, before anything has been clicked.
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(pList->GetItemCount(), 3u);

    pList->SetSelection(1);  // ORDERS, as a click leaves it
    // SetSelection sends no event in wxWidgets, so the command is sent by hand for the model to
    // learn of the new row.
    Command(*pList, wxEVT_LISTBOX);
    EXPECT_EQ(pList->Model().GetCurSel(), 1);
    Command(*pList, wxEVT_LISTBOX_DCLICK);
    EXPECT_EQ(doubleClicks, 0);  // it opened
    // The count alone proves nothing here, since three entries were listed before as well. ORDERS
    // moving from row 1 to row 0 shows that its siblings have left the list.
    EXPECT_EQ(pList->GetItemCount(), 3u);  // ORDERS, ID, PRICE
    EXPECT_TRUE(pList->Model().IsItemOpen(0));
    EXPECT_EQ(pList->GetSelection(), 0);

    // Row 2 is now PRICE, which has no children to open, so its double click goes on to the
    // dialog.
    pList->SetSelection(2);
    Command(*pList, wxEVT_LISTBOX);
    Command(*pList, wxEVT_LISTBOX_DCLICK);
    EXPECT_EQ(doubleClicks, 1);  // a leaf
}

TEST_F(HierListWindowTest, KeysOpenAndSelectAndTheFindMessageSearchesByText) {
    wxDialog dialog(nullptr, wxID_ANY, "Tables");
    auto* pList = new HierListBox(&dialog, 951, std::make_unique<NodeList>(root, true), HierListImageStrip(),
                                  wxDefaultPosition, wxSize(200, 150));
    pList->Rebuild();
    pList->SetFocus();
    // The letter selects ORDERS, the second of the three entries, and the space then acts on that
    // selection.
    Type(*pList, "o");
    EXPECT_TRUE(pList->IsSelected(1));
    Type(*pList, " ");  // opens ORDERS
    EXPECT_EQ(pList->GetItemCount(), 3u);
    // A hit is returned as the row of the entry, here 2 for PRICE below ORDERS and ID. No hit
    // gives -1.
    EXPECT_EQ(pList->FindText(HierListModel::kFindFromFirst | 2, "PRICE"), 2);
    EXPECT_EQ(pList->FindText(0, "price"), -1);
}

TEST_F(HierListWindowTest, EntriesAreDrawnWithTheirCellsAtTheirIndent) {
    wxDialog dialog(nullptr, wxID_ANY, "Tables");
    auto* pList = new SampledList(&dialog, 952, std::make_unique<NodeList>(root, false), HierListImageStrip(),
                                  wxDefaultPosition, wxSize(200, 150));
    // No rebuild comes first: showing PRICE has to open its parent by itself. The count is
    // asserted before drawing because it sets the height of the sample picture.
    pList->ShowObject(&price, false, true);  // ORDERS open, ID, PRICE selected
    ASSERT_EQ(pList->Model().GetCount(), 3);
    ExpectMatchesGolden(pList->Sample(140), "hier-list", 48);
}

}  // namespace
