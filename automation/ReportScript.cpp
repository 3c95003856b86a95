#include "ReportScript.h"

#include <lua.hpp>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "automation/script/ScriptSandbox.h"
#include "PrefFolders.h"
#include "QueryPromptValues.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/ReportDocument.h"
#include "app/TemplateLayout.h"
#include "catalog/model/AtFolder.h"
#include "expr/AtExpr.h"
#include "expr/AtExprTokenFactory.h"
#include "expr/ExprTextTranslator.h"
#include "layout/model/AtFrame.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "layout/model/AtRepObj.h"
#include "layout/model/AtColTitles.h"
#include "layout/model/AtCond.h"
#include "layout/model/AtCondFormat.h"
#include "layout/model/AtDetail.h"
#include "layout/model/ReportLayoutServices.h"
#include "layout/props/ZVStyle.h"
#include "layout/props/AtAlign.h"
#include "prompts/PromptCatalog.h"
#include "query/AtPowerQuery.h"
#include "query/AtQCol.h"
#include "query/AtQRef.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

namespace {

// What an operation costs of the script's budget besides its texts: the
// operations work on the report in C++, where the budget cannot stop them.
constexpr long long kOperationSteps = 1000;
// Expression texts longer than this are refused: a stored expression holds
// at most 32767 tokens, and translating a longer text would only spend the
// script's time on a result that cannot be kept.
constexpr int kMaxExpressionText = 32767;

// Outcome codes of the operations.
enum ScriptOutcome : UINT {
    OutcomeColumnToAssociate = 268,
    OutcomeExpressionText = 272,
    OutcomeColumnToSort = 273,
    OutcomeSortDirection = 274,
    OutcomeColumnToGroup = 275,
    OutcomeAlreadyGrouped = 276,
    OutcomePromptNotFound = 278,
    OutcomeFiltersNeedListQuery = 279,
    OutcomeNoText = 280,
    OutcomeObjectNotFound = 281,
    OutcomeNotAFrame = 291,
    OutcomeVerticalWord = 293,
    OutcomeHorizontalWord = 294,
    OutcomeConditionNotFound = 295,
    OutcomeJustifyNoText = 299,
    OutcomeJustifyWord = 300,
    OutcomeTitleNotFound = 301,
    OutcomeStyleNotFound = 302,
    OutcomeColumnToRemove = 303,
    OutcomeTemplateNotFound = 304,
    OutcomeNotPlainText = 305,
    OutcomeSelfAssociation = 308,
};

// Expression kinds of the filters and of a translation.
constexpr int kDetailFilterKind = 2;
constexpr int kSummaryFilterKind = 3;
constexpr int kTranslatedKind = 6;

// One run: the document's report and query, the errors, the column
// insertion position (new for every run).
struct ScriptRun {
    CZelDoc& document;
    AtRepObj* pReport;
    AtQuery* pQuery;
    CTVScriptErrorHandler& errors;
    long nInsertPosition = -1;

    void Outcome(UINT nCode, const CString& detail) {
        CString line;
        line.Format("%u: %s", nCode, detail.GetString());
        errors.AddLine(line);
    }
};

// The arguments an operation receives: up to three texts (null when the
// argument is no text) and each argument as a whole number when it is one.
struct ScriptArgs {
    CString text[3];
    BOOL bText[3] = {FALSE, FALSE, FALSE};
    long nNumber[3] = {0, 0, 0};
    BOOL bNumber[3] = {FALSE, FALSE, FALSE};
};

using ScriptOperation = BOOL (*)(ScriptRun& run, const ScriptArgs& args);

CString Lowered(const CString& text) {
    CString lower = text;
    lower.MakeLower();
    return lower;
}

// The object of that name among everything the report holds, or null.
AtRepObj* FindNamedObject(ScriptRun& run, const CString& name) {
    CObList objects;
    run.pReport->CollectObjects(objects);
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
        auto* pObject = static_cast<AtRepObj*>(objects.GetNext(pos));
        if (pObject->GetName() == name) return pObject;
    }
    return nullptr;
}

// The same, reporting a name that names nothing.
AtRepObj* FindObject(ScriptRun& run, const CString& name) {
    AtRepObj* pObject = FindNamedObject(run, name);
    if (pObject == nullptr) run.Outcome(OutcomeObjectNotFound, name);
    return pObject;
}

// Only the empty query name names a query: the report's.
AtQuery* QueryOf(ScriptRun& run, const ScriptArgs& args) {
    return args.text[0].IsEmpty() ? run.pQuery : nullptr;
}

// ---- report operations -------------------------------------------------------------------

BOOL SetPrimaryFrame(ScriptRun& run, const ScriptArgs& args) {
    AtRepObj* pObject = FindObject(run, args.text[0]);
    if (pObject == nullptr) return FALSE;
    AtFrame* pFrame = pObject->AsFrame();
    if (pFrame == nullptr) {
        run.Outcome(OutcomeNotAFrame, args.text[0]);
        return FALSE;
    }
    run.pReport->SetDataFrame(pFrame);
    return TRUE;
}

BOOL SetInsertPosition(ScriptRun& run, const ScriptArgs& args) {
    run.nInsertPosition = args.bNumber[0] ? args.nNumber[0] : -1;
    return TRUE;
}

// ---- query operations ------------------------------------------------------------------------

// The query's column of that name; null after reporting the name under
// the code.
AtQCol* FindColumn(ScriptRun& run, AtQuery& query, const CString& name, UINT nCode) {
    AtQCol* pColumn = query.FindColumnByName(name, 1, 0);
    if (pColumn == nullptr) run.Outcome(nCode, name);
    return pColumn;
}

// Sort order 1 or 2 of a direction word; 0 after reporting it.
int SortOrderOf(ScriptRun& run, const CString& word) {
    const CString lower = Lowered(word);
    if (lower == "ascend") return QColSort::Ascending;
    if (lower == "descend") return QColSort::Descending;
    run.Outcome(OutcomeSortDirection, word);
    return 0;
}

BOOL SortColumn(ScriptRun& run, const ScriptArgs& args) {
    AtQuery* pQuery = QueryOf(run, args);
    if (pQuery == nullptr) return FALSE;
    AtQCol* pColumn = FindColumn(run, *pQuery, args.text[1], OutcomeColumnToSort);
    if (pColumn == nullptr) return FALSE;
    const int nOrder = SortOrderOf(run, args.text[2]);
    if (nOrder == 0) return FALSE;
    pColumn->SetSort(nOrder, pQuery->GetMaxSortPosition() + 1);
    pQuery->Invalidate(TRUE);
    return TRUE;
}

BOOL GroupAndSortColumn(ScriptRun& run, const ScriptArgs& args) {
    AtQuery* pQuery = QueryOf(run, args);
    if (pQuery == nullptr) return FALSE;
    AtQCol* pColumn = FindColumn(run, *pQuery, args.text[1], OutcomeColumnToGroup);
    if (pColumn == nullptr) return FALSE;
    if (pColumn->GetEffectiveLevelMode() != QColGrouping::Detail) {
        run.Outcome(OutcomeAlreadyGrouped, args.text[1]);
        return FALSE;
    }
    pQuery->GroupColumn(pColumn, 0, FALSE);
    return SortColumn(run, args);
}

BOOL AssociateColumn(ScriptRun& run, const ScriptArgs& args) {
    AtQuery* pQuery = QueryOf(run, args);
    if (pQuery == nullptr) return FALSE;
    AtQCol* pColumn = FindColumn(run, *pQuery, args.text[1], OutcomeColumnToAssociate);
    if (pColumn == nullptr) return FALSE;
    int nLevel = 0;
    if (Lowered(args.text[2]) != "report") {
        AtQCol* pTarget = FindColumn(run, *pQuery, args.text[2], OutcomeColumnToAssociate);
        if (pTarget == nullptr) return FALSE;
        if (pTarget == pColumn) {
            run.Outcome(OutcomeSelfAssociation, args.text[2]);
            return FALSE;
        }
        nLevel = pTarget->GetLevel();
    }
    pQuery->AssociateColumn(pColumn, nLevel);
    pQuery->Invalidate(TRUE);
    return TRUE;
}

// Names of a condition text: the query's columns and the catalog's items.
class ScriptNames : public IExprTranslationNames {
public:
    explicit ScriptNames(AtQuery& query) : m_query(query) {}
    AtValue* CreateCatalogReference(const CString& name) override {
        AtNode* pFolders = GetPromptCatalogFolders();
        auto* pValue = pFolders != nullptr ? dynamic_cast<AtValue*>(pFolders->FindByName(name)) : nullptr;
        if (pValue == nullptr || dynamic_cast<AtFolder*>(pValue) != nullptr) return nullptr;
        return new AtQCatRef(pValue);
    }
    AtQCol* FindQueryColumn(const CString& name) override { return m_query.FindColumnByName(name, 1, 0); }

private:
    AtQuery& m_query;
};

class ScriptTranslationSink : public TranslationErrorSink {
public:
    explicit ScriptTranslationSink(ScriptRun& run) : m_run(run) {}
    void SignalError(UINT messageNumber, const CString& text) override { m_run.Outcome(messageNumber, text); }

private:
    ScriptRun& m_run;
};

// False after reporting an expression text too long to translate.
bool ExpressionTextFits(ScriptRun& run, const CString& text) {
    if (text.GetLength() <= kMaxExpressionText) return true;
    run.Outcome(OutcomeExpressionText, ZelGetString(IDS_SCRIPT_EXPRESSION_TOO_LONG));
    return false;
}

// The condition joined to the detail or summary filter by and (or). A
// condition that does not translate or check leaves the filter as it was.
BOOL AddToFilter(ScriptRun& run, const ScriptArgs& args, BOOL bSummary, BOOL bOr) {
    AtQuery* pQuery = QueryOf(run, args);
    if (pQuery == nullptr) return FALSE;
    auto* pPower = dynamic_cast<AtPowerQuery*>(pQuery);
    if (pPower == nullptr) {
        run.Outcome(OutcomeFiltersNeedListQuery, CString());
        return FALSE;
    }
    if (!ExpressionTextFits(run, args.text[1])) return FALSE;
    const AtExpr* pCurrent = bSummary ? pPower->GetSummaryFilter() : pPower->GetDetailFilter();
    auto pFilter = pCurrent != nullptr ? std::make_unique<AtExpr>(*pCurrent) : std::make_unique<AtExpr>(kTranslatedKind);
    if (!pFilter->IsEmpty()) pFilter->AddToken(CreateExprToken(bOr ? 25 : 26));
    ScriptNames names(*pQuery);
    ScriptTranslationSink sink(run);
    const BOOL bTranslated = TranslateExpressionText(args.text[1], *pFilter, &names, sink);
    pFilter->SetKind(bSummary ? kSummaryFilterKind : kDetailFilterKind);
    if (!bTranslated || !pFilter->Parse()) {
        run.Outcome(OutcomeExpressionText, args.text[1]);
        return FALSE;
    }
    if (bSummary)
        pPower->SetSummaryFilter(pFilter.release(), FALSE);
    else
        pPower->SetDetailFilter(pFilter.release(), FALSE);
    return TRUE;
}

// A new column of the query on the expression of the text, named so; null
// after reporting a text that does not translate or check.
AtQCol* AddCalculatedColumn(ScriptRun& run, AtQuery& query, const CString& name, const CString& text) {
    if (!ExpressionTextFits(run, text)) return nullptr;
    auto pExpr = std::make_unique<AtExpr>(kTranslatedKind);
    ScriptNames names(query);
    ScriptTranslationSink sink(run);
    if (!TranslateExpressionText(text, *pExpr, &names, sink) || !pExpr->Parse()) {
        run.Outcome(OutcomeExpressionText, text);
        return nullptr;
    }
    pExpr->SetName(name);
    auto* pColumn = new AtQCol(pExpr.release());
    query.AddColumn(pColumn, -1, FALSE, TRUE);
    return pColumn;
}

BOOL AddQueryColumn(ScriptRun& run, const ScriptArgs& args) {
    AtQuery* pQuery = QueryOf(run, args);
    return pQuery != nullptr && AddCalculatedColumn(run, *pQuery, args.text[1], args.text[2]) != nullptr;
}

// The column, and a column text for it in the report: at the insertion
// position of a list that is the data frame, else where the report puts
// the frames of new columns.
BOOL AddReportColumn(ScriptRun& run, const ScriptArgs& args) {
    if (run.pQuery == nullptr) return FALSE;
    AtQCol* pColumn = AddCalculatedColumn(run, *run.pQuery, args.text[0], args.text[1]);
    if (pColumn == nullptr) return FALSE;
    auto* pList = dynamic_cast<AtListFr*>(run.pReport->GetDataFrame());
    if (pList != nullptr && run.nInsertPosition != -1) {
        auto* pText = new AtTextFr(SIZE{300, 300}, ReportQColMediator(pColumn), FALSE);
        pList->AddColumn(pText, pList->GetColumnAt(static_cast<int>(run.nInsertPosition)));
        pText->SetUniqueName(args.text[0], CString());
    } else {
        CObList columns;
        columns.AddTail(pColumn);
        run.pReport->AddColumnFrames(columns, nullptr, CString(), nullptr, FALSE);
    }
    return TRUE;
}

BOOL AndDetailFilter(ScriptRun& run, const ScriptArgs& args) { return AddToFilter(run, args, FALSE, FALSE); }
BOOL OrDetailFilter(ScriptRun& run, const ScriptArgs& args) { return AddToFilter(run, args, FALSE, TRUE); }
BOOL AndSummaryFilter(ScriptRun& run, const ScriptArgs& args) { return AddToFilter(run, args, TRUE, FALSE); }
BOOL OrSummaryFilter(ScriptRun& run, const ScriptArgs& args) { return AddToFilter(run, args, TRUE, TRUE); }

// ---- report object operations ------------------------------------------------------------------

BOOL AlignVertically(ScriptRun& run, const ScriptArgs& args) {
    AtRepObj* pObject = FindObject(run, args.text[0]);
    if (pObject == nullptr) return FALSE;
    const CString word = Lowered(args.text[1]);
    const int nMode = word == "top" ? ALIGN_VERT_TOP : word == "center" ? ALIGN_VERT_MIDDLE : word == "bottom" ? ALIGN_VERT_BOTTOM : 0;
    if (nMode == 0) {
        run.Outcome(OutcomeVerticalWord, args.text[1]);
        return FALSE;
    }
    AtAlign align(pObject->GetAlign());
    int nHorizontal = 0, nReference = 0;
    ZelObject* pReference = nullptr;
    align.GetHorizontal(nHorizontal, nReference, pReference);
    align.Set(nHorizontal, nReference, pReference, nMode, ALIGN_REF_FRAME);
    pObject->SetAlign(align);
    return TRUE;
}

// Horizontal alignment to the parent, or (pReference) to another object.
BOOL AlignHorizontally(ScriptRun& run, AtRepObj& object, AtRepObj* pReference, const CString& text) {
    const CString word = Lowered(text);
    const int nMode = word == "left" ? ALIGN_HORZ_LEFT : word == "center" ? ALIGN_HORZ_CENTRE : word == "right" ? ALIGN_HORZ_RIGHT : 0;
    if (nMode == 0) {
        run.Outcome(OutcomeHorizontalWord, text);
        return FALSE;
    }
    AtAlign align(object.GetAlign());
    int nVertical = 0, nVerticalReference = 0;
    align.GetVertical(nVertical, nVerticalReference);
    align.Set(nMode, pReference != nullptr ? ALIGN_REF_OBJECT : ALIGN_REF_FRAME, pReference, nVertical, nVerticalReference);
    object.SetAlign(align);
    return TRUE;
}

BOOL AlignToParent(ScriptRun& run, const ScriptArgs& args) {
    AtRepObj* pObject = FindObject(run, args.text[0]);
    return pObject != nullptr && AlignHorizontally(run, *pObject, nullptr, args.text[1]);
}

BOOL AlignToObject(ScriptRun& run, const ScriptArgs& args) {
    AtRepObj* pReference = FindObject(run, args.text[1]);
    if (pReference == nullptr) return FALSE;
    AtRepObj* pObject = FindObject(run, args.text[0]);
    return pObject != nullptr && AlignHorizontally(run, *pObject, pReference, args.text[2]);
}

// The first segment's text, when it is plain text.
BOOL SetObjectText(ScriptRun& run, const ScriptArgs& args) {
    AtRepObj* pObject = FindObject(run, args.text[0]);
    if (pObject == nullptr) return FALSE;
    auto* pText = dynamic_cast<AtTextFr*>(pObject);
    if (pText == nullptr || pText->GetSegments().IsEmpty()) {
        run.Outcome(OutcomeNoText, args.text[0]);
        return FALSE;
    }
    auto* pLiteral = dynamic_cast<AtTextTxt*>(pText->GetSegments().GetHead());
    if (pLiteral == nullptr) {
        run.Outcome(OutcomeNotPlainText, args.text[0]);
        return FALSE;
    }
    pLiteral->SetLiteral(args.text[1]);
    return TRUE;
}

// Left 0, center 1, right 2; -1 after reporting any other word.
int JustificationOf(ScriptRun& run, const CString& text) {
    const CString word = Lowered(text);
    const int nJustification = word == "left" ? 0 : word == "center" ? 1 : word == "right" ? 2 : -1;
    if (nJustification < 0) run.Outcome(OutcomeJustifyWord, text);
    return nJustification;
}

// The text frame's justification.
BOOL JustifyText(ScriptRun& run, const ScriptArgs& args) {
    AtRepObj* pObject = FindObject(run, args.text[0]);
    if (pObject == nullptr) return FALSE;
    auto* pText = dynamic_cast<AtTextFr*>(pObject);
    if (pText == nullptr) {
        run.Outcome(OutcomeJustifyNoText, args.text[1]);
        return FALSE;
    }
    const int nJustification = JustificationOf(run, args.text[1]);
    if (nJustification < 0) return FALSE;
    pText->SetAlignment(static_cast<DWORD>(nJustification));
    return TRUE;
}

// ---- report operations that change the layout -----------------------------------------------

BOOL DeleteObject(ScriptRun& run, const ScriptArgs& args) {
    // An empty name names no object (many objects have none).
    if (args.text[0].IsEmpty()) return FALSE;
    CObList objects;
    run.pReport->CollectObjects(objects);
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
        auto* pObject = static_cast<AtRepObj*>(objects.GetNext(pos));
        // The report itself is no object a script can take away.
        if (pObject == run.pReport || pObject->GetName() != args.text[0]) continue;
        CObList doomed;
        doomed.AddTail(pObject);
        DeleteFromReport(*run.pReport, doomed);
        return TRUE;
    }
    return FALSE;
}

// A relative template path is taken from the report's folder; a path that
// begins with a separator (or a drive and a colon, as older scripts write
// them) is used as given.
CString TemplatePathOf(const CZelDoc& document, const CString& path) {
    const bool bRooted = path.GetLength() >= 2 && (path[0] == '\\' || path[0] == '/' || path[1] == ':');
    if (path.GetLength() < 2 || bRooted) return path;
    const CString documentPath = document.GetPathName();
    const int nSlash = std::max(documentPath.ReverseFind('/'), documentPath.ReverseFind('\\'));
    return (nSlash >= 0 ? documentPath.Left(nSlash + 1) : documentPath) + path;
}

// The folders a script takes templates from: the program's two template
// folders and the folder of the report (where a bare name is looked for).
std::vector<std::filesystem::path> ScriptTemplateFolders(const CZelDoc& document) {
    std::vector<std::filesystem::path> folders;
    const CString documentPath = document.GetPathName();
    for (const CString& folder : {PrefGetTemplateFolder(), PrefGetSecondTemplateFolder(),
                                  documentPath.IsEmpty() ? CString() : CString(std::filesystem::path(
                                      documentPath.GetString()).parent_path().c_str())}) {
        std::error_code ec;
        if (folder.IsEmpty()) continue;
        const std::filesystem::path real = std::filesystem::canonical(folder.GetString(), ec);
        if (!ec) folders.push_back(real);
    }
    return folders;
}

// The template file a script's path names: with every link followed, a
// regular file inside one of those folders. Empty for anything else (a
// file elsewhere, "../" out of a folder, a device, a folder): a script
// learns nothing of other files, since each is refused as a missing
// template is.
CString ScriptTemplateFile(const CZelDoc& document, const CString& given) {
    const CString path = TemplatePathOf(document, given);
    std::error_code ec;
    const std::filesystem::path file = path.IsEmpty() ? std::filesystem::path()
                                                      : std::filesystem::canonical(path.GetString(), ec);
    if (path.IsEmpty() || ec || !std::filesystem::is_regular_file(file, ec)) return CString();
    for (const std::filesystem::path& folder : ScriptTemplateFolders(document)) {
        const auto [inFolder, inFile] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
        if (inFolder == folder.end() && inFile != file.end()) return CString(file.c_str());
    }
    return CString();
}

BOOL ApplyTemplate(ScriptRun& run, const ScriptArgs& args) {
    const CString path = ScriptTemplateFile(run.document, args.text[0]);
    if (path.IsEmpty() || run.document.ApplyTemplateFile(path) == TEMPLATE_NOT_APPLIED) {
        run.Outcome(OutcomeTemplateNotFound, args.text[0]);
        return FALSE;
    }
    // The template's layout replaced the report: later operations work on
    // the new one.
    run.pReport = run.document.GetReport();
    run.pQuery = run.document.GetQuery();
    return run.pReport != nullptr;
}

// ---- query operations on columns, limits and prompts ----------------------------------------

BOOL RemoveQueryColumn(ScriptRun& run, const ScriptArgs& args) {
    AtQuery* pQuery = QueryOf(run, args);
    if (pQuery == nullptr) return FALSE;
    AtQCol* pColumn = FindColumn(run, *pQuery, args.text[1], OutcomeColumnToRemove);
    if (pColumn == nullptr) return FALSE;
    // The objects that show the column go first, then the query forgets it.
    if (run.pReport->GetQueryMediator() != nullptr) {
        CObList columns;
        columns.AddTail(pColumn);
        run.pReport->RemoveQueryColumns(columns);
    }
    // What other columns and the filters say through the column they now
    // say with its expression: a reference left behind would point at a
    // deleted column.
    pQuery->InlineColumnReferences(pColumn);
    pQuery->RemoveColumn(pColumn);
    pQuery->Invalidate(TRUE);
    delete pColumn;
    return TRUE;
}

// The query's own row limit. A limit that is no whole number of rows, or
// below 0, is refused: a script sets no "no limit" below the governor's.
BOOL SetQueryLimit(ScriptRun& run, const ScriptArgs& args) {
    AtQuery* pQuery = QueryOf(run, args);
    if (pQuery == nullptr) return FALSE;
    if (!args.bNumber[1] || args.nNumber[1] < 0) {
        run.errors.AddLine(ZelGetString(IDS_SCRIPT_LIMIT_NOT_ROWS));
        return FALSE;
    }
    pQuery->SetRetrieveRowLimitOn(TRUE);
    pQuery->SetRetrieveRowLimit(static_cast<LONG>(args.nNumber[1]));
    pQuery->Invalidate(TRUE);
    return TRUE;
}

// A pick list takes the text's values split at commas; any other prompt
// takes the text as its answer.
BOOL SetPromptValue(ScriptRun& run, const ScriptArgs& args) {
    AtQuery* pQuery = QueryOf(run, args);
    if (pQuery == nullptr) return FALSE;
    if (!SetQueryPromptValue(*pQuery, args.text[1], args.text[2])) {
        run.Outcome(OutcomePromptNotFound, args.text[1]);
        return FALSE;
    }
    pQuery->Invalidate(TRUE);
    return TRUE;
}

// ---- styles ------------------------------------------------------------------------------------

// The names that hide an object or give it its defaults, and the
// application's report styles.
bool StyleExists(const CString& name) {
    if (name == ZelGetString(IDS_STYLE_NAME_HIDDEN) || name == ZelGetString(IDS_STYLE_NAME_INVISIBLE) ||
        name == ZelGetString(IDS_STYLE_NAME_DEFAULT))
        return true;
    ReportLayoutServices* pServices = GetReportLayoutServices();
    return pServices != nullptr && pServices->FindStyle(name) != nullptr;
}

BOOL ApplyObjectStyle(ScriptRun& run, const ScriptArgs& args) {
    AtRepObj* pObject = FindObject(run, args.text[0]);
    if (pObject == nullptr) return FALSE;
    if (!StyleExists(args.text[1])) {
        run.Outcome(OutcomeStyleNotFound, args.text[1]);
        return FALSE;
    }
    pObject->ApplyStyleByName(args.text[1]);
    return TRUE;
}

// The condition is a column of the object's query by name; the object's
// formats are its own list with this one at the end.
BOOL AddConditionalStyle(ScriptRun& run, const ScriptArgs& args) {
    AtRepObj* pObject = FindObject(run, args.text[0]);
    if (pObject == nullptr) return FALSE;
    ReportQueryMediator* pMediator = pObject->FindQueryMediator();
    bool bCondition = false;
    if (pMediator != nullptr) {
        QMedList columns;
        pMediator->GetColumns(columns);
        pMediator->GetExtraColumns(columns);
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr && !bCondition; columns.GetNext(pos))
            bCondition = columns.MediatorAt(pos)->GetName() == args.text[1];
    }
    if (!bCondition) {
        run.Outcome(OutcomeConditionNotFound, args.text[1]);
        return FALSE;
    }
    if (!StyleExists(args.text[2])) {
        run.Outcome(OutcomeStyleNotFound, args.text[2]);
        return FALSE;
    }
    pObject->AddConditionalFormat(new AtCondFormat(args.text[1], args.text[2]));
    return TRUE;
}

// A named condition of the report's query: a flag column (1 where the
// condition holds, else 0) among the mediator's extra columns, and the
// mediator's condition on it, which conditional styles name.
BOOL DefineCondition(ScriptRun& run, const ScriptArgs& args) {
    ReportQueryMediator* pMediator = run.pReport->GetQueryMediator();
    if (run.pQuery == nullptr || pMediator == nullptr || !ExpressionTextFits(run, args.text[2])) return FALSE;
    auto pExpr = std::make_unique<AtExpr>(static_cast<int>(AtExpr::KindCondition));
    ScriptNames names(*run.pQuery);
    ScriptTranslationSink sink(run);
    if (!TranslateExpressionText(args.text[2], *pExpr, &names, sink) || !pExpr->Parse()) {
        run.Outcome(OutcomeExpressionText, args.text[2]);
        return FALSE;
    }
    pExpr->SetName(args.text[1]);
    pExpr->ToConditionFlag();
    auto* pColumn = new AtQCol(pExpr.release());
    pMediator->AddColumn(ReportQColMediator(pColumn), -1, TRUE, TRUE);
    pMediator->AddCondition(new AtCond(pColumn));
    return TRUE;
}

// ---- column titles --------------------------------------------------------------------------

// The title of the list column whose body is the named object, made when
// the column has none yet; null after reporting the name.
AtTitleFr* FindColumnTitle(ScriptRun& run, const CString& name) {
    AtRepObj* pBody = FindNamedObject(run, name);
    CObList objects;
    if (pBody != nullptr) run.pReport->CollectObjects(objects);
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
        auto* pList = dynamic_cast<AtListFr*>(static_cast<AtRepObj*>(objects.GetNext(pos)));
        AtDetail* pColumn = pList != nullptr ? pList->FindColumnOf(pBody) : nullptr;
        AtColumnTitles* pBand = pColumn != nullptr ? pList->GetTitleBand() : nullptr;
        if (pBand == nullptr) continue;
        AtTitleFr* pTitle = pBand->FindTitleEntry(pColumn);
        if (pTitle == nullptr) {
            pBand->SyncWithColumns(*pList, 0, 0);
            pTitle = pBand->FindTitleEntry(pColumn);
        }
        if (pTitle != nullptr) return pTitle;
    }
    run.Outcome(OutcomeTitleNotFound, name);
    return nullptr;
}

BOOL SetTitleText(ScriptRun& run, const ScriptArgs& args) {
    AtTitleFr* pTitle = FindColumnTitle(run, args.text[0]);
    if (pTitle == nullptr || pTitle->GetTitledEntry() == nullptr) return FALSE;
    pTitle->GetTitledEntry()->SetTitleText(args.text[1], TRUE);
    return TRUE;
}

BOOL ApplyTitleStyle(ScriptRun& run, const ScriptArgs& args) {
    AtTitleFr* pTitle = FindColumnTitle(run, args.text[0]);
    if (pTitle == nullptr) return FALSE;
    pTitle->ApplyStyleByName(args.text[1]);
    return TRUE;
}

BOOL JustifyTitle(ScriptRun& run, const ScriptArgs& args) {
    AtTitleFr* pTitle = FindColumnTitle(run, args.text[0]);
    if (pTitle == nullptr) return FALSE;
    const int nJustification = JustificationOf(run, args.text[1]);
    if (nJustification < 0) return FALSE;
    pTitle->SetAlignment(static_cast<DWORD>(nJustification));
    return TRUE;
}

// ---- the Lua side ---------------------------------------------------------------------------------

// Runs the operation; every C++ exception ends here as an error line, so
// that nothing but Lua's own errors crosses Lua's frames.
int RunOperation(ScriptRun& run, ScriptOperation pfnOperation, const char* const texts[3],
                 const lua_Integer numbers[3], const int bNumbers[3]) noexcept {
    try {
        ScriptArgs args;
        for (int i = 0; i < 3; ++i) {
            if (texts[i] != nullptr) {
                args.text[i] = texts[i];
                args.bText[i] = TRUE;
            }
            // A number beyond a long is no number an operation takes.
            if (bNumbers[i] && numbers[i] >= LONG_MIN && numbers[i] <= LONG_MAX) {
                args.nNumber[i] = static_cast<long>(numbers[i]);
                args.bNumber[i] = TRUE;
            }
        }
        return pfnOperation(run, args) ? 1 : 0;
    } catch (const CException& e) {
        char message[512] = {};
        e.GetErrorMessage(message, sizeof message);
        try {
            run.errors.AddLine(message);
        } catch (...) {
        }
    } catch (...) {
        try {
            run.errors.AddLine("error");
        } catch (...) {
        }
    }
    return 0;
}

template <ScriptOperation Operation>
int ScriptThunk(lua_State* L) {
    auto* pRun = static_cast<ScriptRun*>(lua_touserdata(L, lua_upvalueindex(1)));
    const char* texts[3] = {nullptr, nullptr, nullptr};
    for (int i = 0; i < 3; ++i)
        if (lua_type(L, i + 1) == LUA_TSTRING) texts[i] = lua_tostring(L, i + 1);
    size_t nBytes = 0;
    for (int i = 0; i < 3; ++i)
        if (texts[i] != nullptr) nBytes += lua_rawlen(L, i + 1);
    ScriptSandbox::Charge(L, kOperationSteps);
    ScriptSandbox::ChargeBytes(L, nBytes);
    lua_Integer numbers[3] = {0, 0, 0};
    int bNumbers[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        if (lua_type(L, i + 1) == LUA_TNUMBER) numbers[i] = lua_tointegerx(L, i + 1, &bNumbers[i]);
    lua_pushboolean(L, RunOperation(*pRun, Operation, texts, numbers, bNumbers));
    // The operation's own time counts against the clock.
    ScriptSandbox::Charge(L, 0);
    return 1;
}

struct ScriptFunction {
    const char* lpszName;
    lua_CFunction pfn;
};

template <size_t N>
void RegisterTable(lua_State* L, ScriptRun& run, const char* lpszTable, const ScriptFunction (&functions)[N]) {
    lua_newtable(L);
    for (const ScriptFunction& function : functions) {
        lua_pushlightuserdata(L, &run);
        lua_pushcclosure(L, function.pfn, 1);
        lua_setfield(L, -2, function.lpszName);
    }
    lua_setglobal(L, lpszTable);
}

void RegisterOperations(lua_State* L, ScriptRun& run) {
    static const ScriptFunction kReport[] = {
        {"add_column", &ScriptThunk<AddReportColumn>},       {"delete_object", &ScriptThunk<DeleteObject>},
        {"apply_template", &ScriptThunk<ApplyTemplate>}, {"primary_frame", &ScriptThunk<SetPrimaryFrame>},
        {"insert_position", &ScriptThunk<SetInsertPosition>},
    };
    static const ScriptFunction kQuery[] = {
        {"add_column", &ScriptThunk<AddQueryColumn>},       {"remove_column", &ScriptThunk<RemoveQueryColumn>},
        {"and_detail", &ScriptThunk<AndDetailFilter>},       {"or_detail", &ScriptThunk<OrDetailFilter>},
        {"and_summary", &ScriptThunk<AndSummaryFilter>},     {"or_summary", &ScriptThunk<OrSummaryFilter>},
        {"sort", &ScriptThunk<SortColumn>},                  {"group_sort", &ScriptThunk<GroupAndSortColumn>},
        {"set_limit", &ScriptThunk<SetQueryLimit>},          {"prompt_value", &ScriptThunk<SetPromptValue>},
        {"associate", &ScriptThunk<AssociateColumn>},        {"define_condition", &ScriptThunk<DefineCondition>},
    };
    static const ScriptFunction kObject[] = {
        {"style", &ScriptThunk<ApplyObjectStyle>},     {"conditional_style", &ScriptThunk<AddConditionalStyle>},
        {"set_text", &ScriptThunk<SetObjectText>},     {"valign", &ScriptThunk<AlignVertically>},
        {"halign", &ScriptThunk<AlignToParent>},       {"halign_to", &ScriptThunk<AlignToObject>},
        {"justify", &ScriptThunk<JustifyText>},
    };
    static const ScriptFunction kTitle[] = {
        {"text", &ScriptThunk<SetTitleText>},
        {"style", &ScriptThunk<ApplyTitleStyle>},
        {"justify", &ScriptThunk<JustifyTitle>},
    };
    RegisterTable(L, run, "report", kReport);
    RegisterTable(L, run, "query", kQuery);
    RegisterTable(L, run, "object", kObject);
    RegisterTable(L, run, "title", kTitle);
}


void PrepareReportRun(lua_State* L, void* pRun) { RegisterOperations(L, *static_cast<ScriptRun*>(pRun)); }

}  // namespace

bool RunSandboxedScript(const char* lpszScript, size_t nLength, void (*pfnPrepare)(lua_State*, void*), void* pContext,
                        std::string& error) {
    ScriptSandbox sandbox;
    return sandbox.Run(lpszScript, nLength, pfnPrepare, pContext, error);
}

BOOL ExecuteReportScript(CZelDoc& document, const CString& script, CTVScriptErrorHandler& errors) {
    AtRepObj* pReport = document.GetReport();
    if (pReport == nullptr) {
        errors.AddLine(ZelGetString(IDS_AUTO_SCRIPT_NO_REPORT));
        return FALSE;
    }
    ScriptRun run{document, pReport, document.GetQuery(), errors};
    std::string error;
    const bool bRan =
        RunSandboxedScript(script.GetString(), static_cast<size_t>(script.GetLength()), &PrepareReportRun, &run, error);
    if (!bRan) errors.AddLine(error.c_str());
    document.SetModifiedFlag();
    return bRan ? TRUE : FALSE;
}
