// What the prompt layer needs of the layers above it (report documents, the
// query layer's errors), behind one interface that those layers install:
// InstallPromptLayer the query run's (PromptRunServices.h), the application
// the report documents' (app/ReportSourceOpener.h). Process-wide because
// pick lists, data sets and prompt tokens reach it from inside a query's
// run, where no caller can hand it down. The defaults of this interface
// answer as a program with no report open.
#pragma once

#include <memory>
#include <vector>

#include "CString.h"
#include "CTime.h"
#include "ObjectID.h"
#include "PromptOwners.h"
#include "wintypes.h"

class AtPrompt;
class AtQCol;
class AtQuery;
struct PicklistPair;

class IPromptServices {
public:
    virtual ~IPromptServices() = default;
    // The prompt of that name (exact) among the prompts of the active
    // report's query; null when there is none.
    virtual AtPrompt* FindActiveReportPrompt(const CString& name) {
        (void)name;
        return nullptr;
    }
    // The query whose SQL is being prepared (its errors name it); the null
    // identifier when none is.
    virtual ObjectID GetCurrentQueryId() { return ObjectID(); }

    // The report document as the prompt layer sees it (not owned, lives as
    // long as the document); null for null or a document that is no report.
    // Callers name the report they act for (their query's, the report being
    // run), never the active one: a pick list's source, a drill-through
    // target and the active report may be open at once.
    virtual IPromptReport* GetReportOf(ZelLinkDocument* document) {
        (void)document;
        return nullptr;
    }
    // The report document of the batch operation in progress (not owned);
    // null when there is none.
    virtual IPromptReport* GetBatchReport() { return nullptr; }
    // Opens a report file into a document of its own, closed when the
    // answer goes; null when it cannot be opened or read.
    virtual std::unique_ptr<IPromptReport> OpenReport(const CString& path);
    // What a report file's header says; with a report or snapshot, the
    // catalog stamp it was made with.
    virtual PromptReportFileKind ReadReportHeader(const CString& path, CTime& catalogStamp);
    // TRUE when a catalog is open and accepts the stamp.
    virtual BOOL IsCompatibleCatalogStamp(const CTime& stamp);

    // Runs the query of a catalog or report pick list and reads its first
    // rows, at most maxRows: per row the use column's value written as the
    // text of an SQL literal and the display column's (when there is one)
    // in the default format of its data type. FALSE when the query did not
    // run (its errors are the query's). The query layer serves it once
    // queries run.
    virtual BOOL FetchPickListRows(AtQuery& query, AtQCol& use, AtQCol* display, int maxRows,
                                   std::vector<PicklistPair>& rows);
};

// A report that may serve as a source of another report's values (a pick
// list's, a data set's): a report made for the open catalog (its stamp is
// one the catalog accepts), or a snapshot report. Templates, damaged files
// and reports of another catalog are refused.
BOOL IsSourceReportOfOpenCatalog(const CString& path);

// The installed services; raises the not-built error naming the service
// when nothing installed any (ZelService.h).
IPromptServices& GetPromptServices();
// Installs services (not owned; null uninstalls); answers the previous ones.
IPromptServices* SetPromptServices(IPromptServices* services);
