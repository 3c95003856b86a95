/*
 * Turns insert commands and insert kinds into mouse tools that place new layout objects. A kind
 * first becomes a set of objects, a cursor id and a tool choice held in the pending record;
 * starting the placement then moves the objects into a handler that becomes the view's tool. The
 * data, report data and prompt kinds install a handler themselves and leave nothing pending. The
 * recent-insert list is loaded from the store whenever it is needed and saved after a change.
 * Insert Last and Insert Other empty the pending record before and after their work, so objects of
 * an abandoned insert can't reach the next one.
 */
#include "view/InsertKindCommands.h"

#include "view/FormatViewDialogs.h"
#include "view/PlacingHandlers.h"
#include "view/ReportViewInput.h"
#include "view/TextToolHandler.h"
#include "view/ViewCommandTarget.h"

#include "NotBuilt.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include "charts/AtGraph.h"
#include "layout/model/AtColTitles.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtOleObject.h"
#include "layout/model/AtRect.h"
#include "layout/model/AtRepBMP.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"
#include "AtPromptHolder.h"
#include "query/mediators/ReportQueryMediator.h"

#include <algorithm>

namespace {

constexpr SIZE kNewObjectSize{100, 100};

// The placing cursors of new layout objects.
constexpr UINT kCursorForm = 1000;
constexpr UINT kCursorText = 1001;
constexpr UINT kCursorList = 1002;
constexpr UINT kCursorPicture = 1003;
constexpr UINT kCursorChart = 1004;
constexpr UINT kCursorOle = 1005;
constexpr UINT kCursorRectangle = 1006;
constexpr UINT kCursorColumnTitles = 1009;
constexpr UINT kCursorCalculation = 1010;
constexpr UINT kCursorColumnSpacer = 1019;

// The text-frame kinds and the system value each shows.
struct SystemValueKind {
    UINT nKind;
    UINT nSystemValue;
};
// Together with the switch in CreateObjectsForInsertKind these rows cover each id from 34431 to
// 34459 exactly once. A new row needs a system value other than 0, because 0 is the answer for a
// kind that is not found.
constexpr SystemValueKind kSystemValueKinds[] = {
    {34432, 33513}, {34441, 33512}, {34443, 33514}, {34444, 33510}, {34445, 33515}, {34446, 33509},
    {34447, 33511}, {34448, 33507}, {34449, 33508}, {34450, 33516}, {34451, 33517}, {34452, 33518},
    {34454, 33519},
    // The summary filter shows 35520, not the 33520 of the drill filter.
    {34455, 35520}, {34457, 34423}, {34459, 33520},
};

// Gives the common size to objects built without one and passes ownership on as the base type that
// the object lists hold.
template <class T>
std::unique_ptr<AtRepObj> Sized(std::unique_ptr<T> pObject, SIZE size = kNewObjectSize) {
    pObject->SetSize(size);
    return pObject;
}

}  // namespace

UINT SystemValueOfInsertKind(UINT nKind) {
    for (const SystemValueKind& entry : kSystemValueKinds)
        if (entry.nKind == nKind) return entry.nSystemValue;
    return 0;
}

// The slot index goes into both the label and the command, so OnInsertLast can find the kind again
// by subtracting kCmdInsertLastFirst: slot 2 gives "&3 " and command 40596.
std::vector<RecentInsertItem> RecentInsertMenuItems(const RecentInserts& kinds) {
    std::vector<RecentInsertItem> items;
    for (int i = 0; i < kRecentInsertCount && kinds[i] != 0; ++i) {
        // The tenth item is reached with the key 0.
        CString label = i < 9 ? CString("&") + CString(static_cast<char>('1' + i)) + " " : CString("1&0 ");
        label += ZelGetString(kinds[i]);
        items.push_back({label, kCmdInsertLastFirst + static_cast<UINT>(i)});
    }
    return items;
}

// With A, B, C stored, remembering C finds it at 2 and gives C, A, B; remembering a new D keeps
// the start value 9 and shifts the whole list. A kind in the tenth slot needs no search, since 9
// is its place anyway.
void RememberInsertKind(RecentInserts& kinds, UINT nKind) {
    int nAt = kRecentInsertCount - 1;
    for (int i = 0; i < kRecentInsertCount - 1; ++i)
        if (kinds[i] == nKind) {
            nAt = i;
            break;
        }
    // Runs from the back so that each entry is copied before it is overwritten.
    for (int i = nAt; i > 0; --i) kinds[i] = kinds[i - 1];
    kinds[0] = nKind;
}

bool InsertKindCommands::IsInsertKindCommand(UINT nCommand) {
    return nCommand == kCmdInsertOther || nCommand == kCmdInsertData ||
           (nCommand >= kCmdInsertLastFirst && nCommand <= kCmdInsertLastLast);
}

BOOL InsertKindCommands::IsLayoutEditAllowed() { return m_target.Document().IsLayoutEditAllowed(); }

// Reads the stored list on each call, so a newly remembered kind counts at once. A command of
// another group gets the default state.
ViewCommandState InsertKindCommands::GetState(UINT nCommand) {
    ViewCommandState state;
    if (nCommand == kCmdInsertOther) {
        state.bEnabled = IsLayoutEditAllowed() != FALSE;
    } else if (nCommand == kCmdInsertData) {
        state.bEnabled = IsLayoutEditAllowed() && m_target.Report().FindQueryMediator() != nullptr;
    } else if (nCommand >= kCmdInsertLastFirst && nCommand <= kCmdInsertLastLast) {
        const RecentInserts kinds = m_store.Load();
        // An empty first slot disables all ten commands, in step with the menu, which ends at the
        // first empty slot.
        state.bEnabled = kinds[0] != 0 && kinds[nCommand - kCmdInsertLastFirst] != 0 && IsLayoutEditAllowed();
    }
    return state;
}

void InsertKindCommands::Run(UINT nCommand) {
    if (nCommand == kCmdInsertOther) OnInsertOther();
    else if (nCommand == kCmdInsertData) OnInsertData();
    else if (nCommand >= kCmdInsertLastFirst && nCommand <= kCmdInsertLastLast) OnInsertLast(nCommand);
}

// Builds into a local record and touches the pending one only at the end. Success appends to the
// pending objects rather than replacing them, so a caller that wants just this kind must empty the
// record first.
BOOL InsertKindCommands::CreateObjectsForInsertKind(UINT nKind) {
    InsertKindObjects made;
    BOOL bResult = TRUE;
    // The table is asked first: 34432 yields 33513 and makes a text frame, while 34431 yields 0
    // and falls to the switch.
    if (const UINT nSystemValue = SystemValueOfInsertKind(nKind); nSystemValue != 0) {
        made.objects.push_back(std::make_unique<AtTextFr>(kNewObjectSize, nSystemValue));
        made.nCursorId = kCursorText;
    } else {
        switch (nKind) {
        case kInsertKindList:
            made.objects.push_back(std::make_unique<AtListFr>(kNewObjectSize));
            made.nCursorId = kCursorList;
            break;
        case kInsertKindForm:
            made.objects.push_back(std::make_unique<AtFormFr>(kNewObjectSize));
            made.nCursorId = kCursorForm;
            break;
        case kInsertKindChart:
            made.objects.push_back(Sized(std::make_unique<AtGraph>(AtGraph::NewGraph{})));
            made.nCursorId = kCursorChart;
            break;
        case kInsertKindColumnTitles:
            made.objects.push_back(Sized(std::make_unique<AtColumnTitles>(TRUE)));
            made.nCursorId = kCursorColumnTitles;
            break;
        case kInsertKindOle:
            made.objects.push_back(Sized(std::make_unique<AtOleObject>()));
            made.nCursorId = kCursorOle;
            break;
        case kInsertKindPicture:
            made.objects.push_back(std::make_unique<AtRepBMP>(kNewObjectSize));
            made.nCursorId = kCursorPicture;
            break;
        case kInsertKindColumnSpacer: {
            // A spacer starts with no height, only the common width; a default border and pattern
            // replace what the constructor set.
            auto pSpacer = std::make_unique<AtColumnSpacer>(SIZE{kNewObjectSize.cx, 0});
            pSpacer->SetBorder(AtBorder());
            pSpacer->SetPattern(AtPattrn());
            made.objects.push_back(std::move(pSpacer));
            made.nCursorId = kCursorColumnSpacer;
            break;
        }
        case kInsertKindRectangle:
            made.objects.push_back(std::make_unique<AtRect>(kNewObjectSize));
            made.nCursorId = kCursorRectangle;
            break;
        // This kind makes no object, so the tool value is the sole sign that something is pending.
        // OnInsertOther and StartPlacingObjects both test for it.
        case kInsertKindTextTool:
            made.tool = InsertKindObjects::Tool::Text;
            made.nCursorId = kCursorText;
            break;
        case kInsertKindData:
            OnInsertData();
            bResult = FALSE;
            break;
        // The frame is kept to a single unwrapped line, and the tool value makes
        // StartPlacingObjects choose CalcHdlr over DropHdlr.
        case kInsertKindCalculation: {
            auto pFrame = std::make_unique<AtTextFr>(kNewObjectSize);
            pFrame->SetWordWrap(FALSE);
            pFrame->SetMultiLine(FALSE);
            made.objects.push_back(std::move(pFrame));
            made.tool = InsertKindObjects::Tool::Calculation;
            made.nCursorId = kCursorCalculation;
            break;
        }
        case kInsertKindPrompt:
            // The prompt frame has its own tool once its prompt is chosen.
            return InsertPromptTextFrame();
        // The handler is installed here, or Insert Other has run to its end, so nothing is left to
        // place and the result is FALSE.
        case kInsertKindReportData:
            if (m_target.IsCtrlDown()) OnInsertOther();
            else m_input.SetHandler(std::make_unique<RPTDataHdlr>(m_input, kInsertKindReportData));
            bResult = FALSE;
            break;
        default: bResult = FALSE; break;
        }
    }
    if (!bResult) {
        m_pending = InsertKindObjects{};
        return FALSE;
    }
    for (auto& pObject : made.objects) m_pending.objects.push_back(std::move(pObject));
    m_pending.nCursorId = made.nCursorId;
    m_pending.tool = made.tool;
    return TRUE;
}

// The free function of the same name is hidden by this member and is reached only through the
// leading ::.
void InsertKindCommands::RememberInsertKind(UINT nKind) {
    RecentInserts kinds = m_store.Load();
    ::RememberInsertKind(kinds, nKind);
    m_store.Save(kinds);
}

// Ownership of the pending objects passes to the new handler. When nothing is pending the current
// tool stays, which a prompt insert relies on: its handler is already in place.
void InsertKindCommands::StartPlacingObjects(UINT nKind) {
    // Must come before the test for empty objects, since the text tool has none.
    if (m_pending.tool == InsertKindObjects::Tool::Text) {
        m_input.SetHandler(std::make_unique<TFTextHdlr>(m_input));
        m_pending = InsertKindObjects{};
        return;
    }
    if (m_pending.objects.empty()) return;
    // Only the first object is asked. If the view can't select it, the new objects are destroyed
    // and the selection tool takes over.
    if (!m_pending.objects.front()->IsSelectable(&m_target.View())) {
        m_pending = InsertKindObjects{};
        m_input.OnSelectTool();
        return;
    }
    const UINT nCursor = m_pending.nCursorId;
    if (m_pending.tool == InsertKindObjects::Tool::Calculation)
        m_input.SetHandler(std::make_unique<CalcHdlr>(m_input, nKind, std::move(m_pending.objects), nCursor));
    else
        m_input.SetHandler(std::make_unique<DropHdlr>(m_input, nKind, std::move(m_pending.objects), nCursor));
    // The move emptied the objects but not the cursor id and tool, which would otherwise still be
    // set for the next insert.
    m_pending = InsertKindObjects{};
}

void InsertKindCommands::OnInsertLast(UINT nCommand) {
    // Keeps the index into the ten stored kinds in range.
    if (nCommand < kCmdInsertLastFirst || nCommand > kCmdInsertLastLast) return;
    const UINT nKind = m_store.Load()[nCommand - kCmdInsertLastFirst];
    if (nKind == 0) {
        m_dialogs.RefuseInsertLast(nCommand);
        return;
    }
    m_pending = InsertKindObjects{};
    if (!CreateObjectsForInsertKind(nKind)) {
        m_dialogs.RefuseInsertLast(nCommand);
        return;
    }
    // Reached only after the kind was created, so a refused kind doesn't move to the front of the
    // list.
    RememberInsertKind(nKind);
    StartPlacingObjects(nKind);
    m_pending = InsertKindObjects{};
}

void InsertKindCommands::OnInsertOther() {
    m_pending = InsertKindObjects{};
    UINT nKind = 0;
    // False after a prompt insert, whose handler is already installed, and after a kind that made
    // nothing.
    const auto hasTool = [this] { return !m_pending.objects.empty() || m_pending.tool == InsertKindObjects::Tool::Text; };
    if (m_dialogs.InsertOther(*this, nKind) && hasTool()) StartPlacingObjects(nKind);
    m_pending = InsertKindObjects{};
}

void InsertKindCommands::OnInsertData() {
    if (m_target.IsCtrlDown()) {
        OnInsertOther();
        return;
    }
    // The data placing tool asks for the data items when the user clicks.
    m_input.SetHandler(std::make_unique<DataHdlr>(m_input, kInsertKindData));
}

// Returns TRUE with nothing pending, because the handler is installed here; callers must not take
// TRUE to mean that objects wait.
BOOL InsertKindCommands::InsertPromptTextFrame() {
    m_pending = InsertKindObjects{};
    ReportQueryMediator* pQuery = nullptr;
    // The first selected object that finds a query decides; the report's own query is used only
    // when none does.
    for (AtRepObj* pObject : m_target.SelectedObjects())
        if ((pQuery = pObject->FindQueryMediator()) != nullptr) break;
    if (pQuery == nullptr) pQuery = m_target.Report().FindQueryMediator();
    IPlacementDialogs* pDialogs = m_target.View().PlacementDialogs();
    if (pDialogs == nullptr) ZEL_NOT_BUILT();
    AtPromptHolder chosen;
    // Having no query at all is treated like a query without prompts, so both give the same
    // message.
    const IPlacementDialogs::PromptChoice choice =
        pQuery != nullptr ? pDialogs->ChooseQueryPrompt(*pQuery, chosen) : IPlacementDialogs::PromptChoice::NoPrompts;
    if (choice == IPlacementDialogs::PromptChoice::NoPrompts) {
        ZelMessageBoxById(IDS_NO_PROMPTS_TO_INSERT, MB_ICONINFORMATION);
        return FALSE;
    }
    // A cancelled choice ends quietly, and so does one that left the holder empty.
    if (choice != IPlacementDialogs::PromptChoice::Chosen || chosen.Get() == nullptr) return FALSE;
    std::vector<std::unique_ptr<AtRepObj>> objects;
    // Of the size every new object has: the frame of a prompt starts empty.
    objects.push_back(Sized(std::make_unique<AtTextFr>(chosen)));
    m_input.SetHandler(std::make_unique<DropHdlr>(m_input, kInsertKindPrompt, std::move(objects), kCursorText));
    return TRUE;
}
