// The report view's insert kinds: the table from an insert kind (the text
// id that names a kind of insertable object, 34431 to 34459) to the objects
// it makes, the recent-insert list of the last ten kinds chosen in Insert
// Other (numbered menu items 40594 to 40603), the Insert Other command and
// Insert Data. Each ends in a placing tool that becomes the view's mouse
// handler and places the prepared objects where the user clicks; the
// placement records the undo step, these commands record none.
//
// User-interface thread only.
#pragma once

#include "view/FormatCommands.h"

#include "CString.h"
#include "layout/model/AtRepObj.h"
#include "wintypes.h"

#include <array>
#include <memory>
#include <vector>

class AtRepObj;
class IFormatViewDialogs;
class ReportViewInput;
class ViewCommandTarget;

constexpr UINT kCmdInsertOther = 40591;
constexpr UINT kCmdInsertLastFirst = 40594;
constexpr UINT kCmdInsertLastLast = 40603;
constexpr UINT kCmdInsertData = 40604;

constexpr UINT kInsertKindList = 34431;
constexpr UINT kInsertKindPageCount = 34432;
constexpr UINT kInsertKindTextTool = 34433;
constexpr UINT kInsertKindForm = 34434;
constexpr UINT kInsertKindChart = 34435;
constexpr UINT kInsertKindColumnTitles = 34436;
constexpr UINT kInsertKindOle = 34437;
constexpr UINT kInsertKindData = 34438;
constexpr UINT kInsertKindCalculation = 34439;
constexpr UINT kInsertKindPicture = 34440;
constexpr UINT kInsertKindColumnSpacer = 34442;
constexpr UINT kInsertKindPrompt = 34453;
constexpr UINT kInsertKindRectangle = 34456;
constexpr UINT kInsertKindReportData = 34458;
constexpr UINT kInsertKindFirst = 34431;
constexpr UINT kInsertKindLast = 34459;

constexpr int kRecentInsertCount = 10;
using RecentInserts = std::array<UINT, kRecentInsertCount>;

// Where the recent-insert list is kept (the preferences; a fake in tests).
class IRecentInsertStore {
public:
    virtual ~IRecentInsertStore() = default;
    virtual RecentInserts Load() = 0;
    virtual void Save(const RecentInserts& kinds) = 0;
};

// The objects of one insert kind and the cursor the placing tool shows.
struct InsertKindObjects {
    std::vector<std::unique_ptr<AtRepObj>> objects;
    UINT nCursorId = 0;
    // The tool that places them: the text tool makes its own frame where
    // the user clicks, a calculation asks for its expression there.
    enum class Tool { Drop, Text, Calculation } tool = Tool::Drop;
};

// The system value a text-frame kind shows, 0 for the other kinds.
UINT SystemValueOfInsertKind(UINT nKind);

// One recent-insert menu item: its label and command.
struct RecentInsertItem {
    CString label;
    UINT nCommand = 0;
};
// The items of the list up to its first empty slot: "&1 " .. "&9 ", then
// "1&0 ", before the kind's text.
std::vector<RecentInsertItem> RecentInsertMenuItems(const RecentInserts& kinds);
// The kind first; it leaves its old place among the first nine (else the
// tenth entry drops out).
void RememberInsertKind(RecentInserts& kinds, UINT nKind);

// The insert commands of one report view.
class InsertKindCommands {
public:
    InsertKindCommands(ViewCommandTarget& target, ReportViewInput& input, IFormatViewDialogs& dialogs,
                       IRecentInsertStore& store)
        : m_target(target), m_input(input), m_dialogs(dialogs), m_store(store) {}

    static bool IsInsertKindCommand(UINT nCommand);
    ViewCommandState GetState(UINT nCommand);
    void Run(UINT nCommand);

    // The kind's objects into the pending objects (or the kind's own
    // command started); false when the kind makes nothing, and then the
    // pending objects are dropped.
    BOOL CreateObjectsForInsertKind(UINT nKind);
    // The kind goes to the front of the stored recent-insert list.
    void RememberInsertKind(UINT nKind);
    // What Insert Other asks of the view.
    BOOL IsLayoutEditAllowed();
    InsertKindObjects& Pending() { return m_pending; }

    void OnInsertLast(UINT nCommand);
    void OnInsertOther();
    void OnInsertData();

private:
    // A placing tool with the pending objects becomes the mouse handler.
    void StartPlacingObjects(UINT nKind);
    // The prompt frame: one of the query's prompts chosen, a frame showing
    // it becomes the placing tool's; false when the query has none (said
    // in a message) or the choice was cancelled.
    BOOL InsertPromptTextFrame();

    ViewCommandTarget& m_target;
    ReportViewInput& m_input;
    IFormatViewDialogs& m_dialogs;
    IRecentInsertStore& m_store;
    InsertKindObjects m_pending;
};
