/*
 * Fills a model from the report's query and the selection, lets the dialog edit it in place, and
 * reads the choice from it only after the dialog was accepted; cancelling copies nothing.
 */
#include "view/CopySpecialCommand.h"

#include "Exceptions.h"
#include "NotBuilt.h"
#include "ZelTextIds.h"
#include "layout/model/AtRepFr.h"
#include "query/AtQuery.h"
#include "query/mediators/ReportQueryMediator.h"

#include <exception>
#include <vector>

void OnCopySpecial(const ViewCommandTarget& target, ICopySpecialDialog& dialog, ICopySpecialHost& host) {
    const ReportQueryMediator* pMediator = target.Report().GetQueryMediator();
    AtQuery* pQuery = pMediator != nullptr ? pMediator->GetQuery() : nullptr;
    // A report without a query has no columns to offer: the whole report
    // is still a choice.
    CopySpecialModel model = pQuery != nullptr ? CopySpecialModel::ForQuery(*pQuery, target.Selection())
                                               : CopySpecialModel({}, {}, true, 0, 0);
    if (!dialog.Run(model)) return;
    const CopySpecialChoice choice = model.GetChoice();
    try {
        // Without a chosen column there are no rows to copy, so the whole report goes instead. A
        // report without a query ends here too.
        if (choice.bWholeReport || choice.columns.empty()) host.CopyWholeReport();
        else host.CopyRows(choice);
    } catch (const ZelNotBuiltException&) {
        // Passes on to the caller instead of ending in the copy-failed message.
        throw;
    } catch (const CException&) {
        host.ShowMessage(IDS_VIEW_COPY_FAILED);
    } catch (const std::exception&) {
        host.ShowMessage(IDS_VIEW_COPY_FAILED);
    }
}
