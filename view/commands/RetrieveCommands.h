// The report view's retrieval, prompt, schedule and snapshot commands: the
// selected query run again, its prompts asked again or managed, the report
// handed to the schedule program, and the report's query switched between
// live data and its stored snapshot.
//
// Windowless: the prompts, the snapshot dialog, the save and the program
// start come in through IViewQueryHost. User-interface thread only.
#pragma once

#include "wintypes.h"

class IViewQueryHost;
class ViewCommandTarget;

namespace viewcmd {

constexpr UINT kRetrieve = 39973;
constexpr UINT kRetrieveOrEdit = 41039;
constexpr UINT kAskPromptsAgain = 39974;
constexpr UINT kManagePrompts = 39977;
constexpr UINT kSchedule = 39976;
constexpr UINT kSnapshot = 41007;

// The data-source kinds of a query.
constexpr int kDataSourceLive = 0;
constexpr int kDataSourceSnapshot = 1;
constexpr int kDataSourceOther = 4;

// Runs the selected query again: its prepared state and results go (with
// bUnprepare FALSE the statement stays prepared, so that only new parameter
// values are bound), the views format their pages again and so run it. A
// query whose retrieval is switched off runs all the same, and its switch
// is off again afterwards.
void RetrieveQuery(const ViewCommandTarget& target, BOOL bUnprepare);

// Alt held: the crosstab's inner query is run again (41039).
struct RetrieveKeys {
    bool bAlt = false;
};

bool IsRetrieveCommand(UINT nCommand);
bool IsRetrieveCommandEnabled(UINT nCommand, const ViewCommandTarget& target, IViewQueryHost& host);
// The check mark of 41007: the report reads its local snapshot.
bool IsRetrieveCommandChecked(UINT nCommand, const ViewCommandTarget& target, IViewQueryHost& host);
void RunRetrieveCommand(UINT nCommand, const ViewCommandTarget& target, IViewQueryHost& host,
                        RetrieveKeys keys = {});

}  // namespace viewcmd
