/*
 * Fills a pick list from one or two columns of another report's query. The first load resolves the
 * link, opens the report, copies its query, has the copy's prompts answered, cuts it down to the
 * wanted columns and reads the rows; the copy is kept only if that succeeds. Later loads ask the
 * prompts again and rerun the kept copy without opening the report. Each prompt owns its link and
 * its kept query, and the link is never null, so the methods use it unchecked.
 */
#include "AtReportPickListPrompt.h"

#include <memory>

#include "ArchiveMode.h"
#include "AtPowerQuery.h"
#include "AtPromptVisitor.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "Cloning.h"
#include "DataSetSubqueries.h"
#include "Exceptions.h"
#include "InternalLink.h"
#include "MFCArchive.h"
#include "PromptErrors.h"
#include "PromptPreferences.h"
#include "PromptQueryServices.h"
#include "PromptServices.h"
#include "QueryReferenceScope.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "data/errors/QueryErrorFactories.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"
#include "PromptStrings.h"
#include "StringUtils.h"
#include "ZelAppContext.h"
#include "QueryCatalogSession.h"

IMPLEMENT_SERIAL(AtReportPickListPrompt, AtPickListPrompt, 0)

namespace {
CString Decimal(int n) {
    CString text;
    text.Format("%d", n);
    return text;
}
}  // namespace

AtReportPickListPrompt::AtReportPickListPrompt() : m_pLink(new ZelDocInternalLink) {}

// The kept source query is not copied: the new prompt starts without one and opens the report
// itself on its first load.
AtReportPickListPrompt::AtReportPickListPrompt(const AtReportPickListPrompt& other)
    : AtPickListPrompt(other),
      m_pLink(new ZelDocInternalLink(*other.m_pLink)),
      m_useColumnName(other.m_useColumnName),
      m_useColumnNumber(other.m_useColumnNumber),
      m_displayColumnName(other.m_displayColumnName),
      m_displayColumnNumber(other.m_displayColumnNumber) {}

AtReportPickListPrompt& AtReportPickListPrompt::operator=(const AtReportPickListPrompt& other) {
    if (&other == this) return *this;
    AtPickListPrompt::operator=(other);
    *m_pLink = *other.m_pLink;
    m_useColumnName = other.m_useColumnName;
    m_useColumnNumber = other.m_useColumnNumber;
    m_displayColumnName = other.m_displayColumnName;
    m_displayColumnNumber = other.m_displayColumnNumber;
    return *this;
}

AtReportPickListPrompt::~AtReportPickListPrompt() {
    DropSourceQuery();
    delete m_pLink;
}

void AtReportPickListPrompt::ResetOptions() {
    AtPickListPrompt::ResetOptions();
    DropSourceQuery();
}

// Path and base path must both match, so the same path under another base path counts as a
// different source. Column names are compared with regard to letter case.
BOOL AtReportPickListPrompt::SourcesEqual(const AtReportPickListPrompt& other) const {
    return StringsMatch(GetReportPath(), other.GetReportPath(), TRUE) &&
           StringsMatch(GetReportBasePath(), other.GetReportBasePath(), TRUE) &&
           StringsMatch(m_useColumnName, other.m_useColumnName, TRUE) &&
           StringsMatch(m_displayColumnName, other.m_displayColumnName, TRUE) &&
           m_useColumnNumber == other.m_useColumnNumber && m_displayColumnNumber == other.m_displayColumnNumber;
}

// A null or a prompt of another class is unequal here and incompatible below. The const_cast only
// satisfies DYNAMIC_DOWNCAST; nothing is changed through it.
BOOL AtReportPickListPrompt::IsEqual(const AtPrompt* other) const {
    const auto* r =
        other != nullptr ? DYNAMIC_DOWNCAST(AtReportPickListPrompt, const_cast<AtPrompt*>(other)) : nullptr;
    return r != nullptr && AtPickListPrompt::IsEqual(other) && SourcesEqual(*r);
}

// Not simply the opposite of IsEqual: the base class is asked its own question about
// compatibility, and only the source comparison is shared by the two.
BOOL AtReportPickListPrompt::IsIncompatible(const AtPrompt* other) const {
    const auto* r =
        other != nullptr ? DYNAMIC_DOWNCAST(AtReportPickListPrompt, const_cast<AtPrompt*>(other)) : nullptr;
    return r == nullptr || AtPickListPrompt::IsIncompatible(other) || !SourcesEqual(*r);
}

// For a use column Id, number 1, and a display column Name, number 2, the text ends in
// ",[Id],1,[Name],2". The newer form below quotes the names, writes the kind and data type as
// words and adds the sort field.
CString AtReportPickListPrompt::GetDefinitionTextV1() const {
    return AtPickListPrompt::GetDefinitionTextV1() + ",3," + QuoteText(GetReportPath()) + "," +
           DataTypeDigit(GetDataType()) + ",[" + m_useColumnName + "]," + Decimal(m_useColumnNumber) + ",[" +
           m_displayColumnName + "]," + Decimal(m_displayColumnNumber);
}

CString AtReportPickListPrompt::GetDefinitionText() const {
    return AtPickListPrompt::GetDefinitionText() + "," + LoadPromptString(IDS_PROMPT_KIND_REPORT_PICKLIST) + "," +
           QuoteText(GetReportPath()) + "," + DataTypeWord(GetDataType()) + "," + QuoteText(m_useColumnName) + "," +
           Decimal(m_useColumnNumber) + "," + QuoteText(m_displayColumnName) + "," +
           Decimal(m_displayColumnNumber) + SortWordField();
}

int AtReportPickListPrompt::Accept(AtPromptVisitor& visitor) { return visitor.VisitReportPickList(*this); }
int AtReportPickListPrompt::Accept(AtPromptTask& task) { return task.VisitReportPickList(*this); }

namespace {

// The source's prompts could not be answered: error 116 for the query
// whose run loads the list; with none running it is not kept (which report
// is active says nothing of whose list this is).
void RecordSourcePromptsFailed() {
    CObList* errors = GetOutermostErrorList();
    AtQuery* query = GetOutermostQuery();
    if (errors == nullptr || query == nullptr) return;
    AddErrorIfNew(*errors, new BadSqlError(query->GetQueryId(), QueryErrorCode::PickListSourceFailed,
                                                     IDS_QUERY_PICK_LIST_SOURCE_FAILED));
}

// A column of the source is missing: the error goes to the query whose
// run loads the list; with none running it is not kept.
void RecordMissingColumn(int code, const CString& column, const CString& report) {
    CObList* errors = GetOutermostErrorList();
    if (errors == nullptr) return;
    AddErrorIfNew(*errors, MakeSubQueryError(GetOutermostQuery()->GetQueryId(), code, column, &report));
}

// The source's own prompts take their answers from the caller's list (when
// one is given) while they are asked; headless, a prompt nobody answers
// fails the asking.
BOOL AnswerSourcePrompts(AtQuery& query, CStringList* answers, POSITION* position, const CString& path) {
    // Detaches on every way out, exceptions included. The query may be kept and run again long
    // after the caller's answer list and position are gone, so it must not go on pointing at them.
    struct Detach {
        AtQuery& query;
        ~Detach() { query.AttachPromptAnswers(nullptr, nullptr); }
    } detach{query};
    if (answers != nullptr && position != nullptr) query.AttachPromptAnswers(answers, position);
    try {
        return query.AskPrompts(FALSE, TRUE, path);
    } catch (const PromptAnswerError&) {
        // Only an unanswered prompt becomes FALSE here; other exceptions travel on to
        // LoadPickValues, which handles memory and file errors itself.
        return FALSE;
    }
}

}  // namespace

BOOL AtReportPickListPrompt::LoadPickValues(CStringList* answers, POSITION* position) {
    // A report that moved is looked for (the user may be asked); without
    // one nothing loads and the list stays as it was.
    CString path;
    if (!m_pLink->Resolve(path, GetCurrentCatalogSession().IsInteractive(), IDS_PROMPT_FIND_SOURCE_REPORT_TITLE,
                          ZEL_LINK_PICKLIST_REPORT)) {
        return FALSE;
    }
    BOOL loaded = FALSE;
    try {
        // The source query is copied once, while its report is open (its
        // references resolve as the report's do); later loads run the copy
        // again.
        auto* query = static_cast<AtQuery*>(m_pSourceQuery);
        // Owns a fresh copy until the load has succeeded, so each early return or exception
        // discards it. Further down, a non-null copy also marks the first load, as against a rerun
        // of the kept query.
        std::unique_ptr<AtQuery> copy;
        if (query == nullptr) {
            // The report is released at the end of this block, so source must not be used beyond
            // it; only the copy goes on.
            std::unique_ptr<IPromptReport> report =
                IsSourceReportOfOpenCatalog(path) ? GetPromptServices().OpenReport(path) : nullptr;
            AtQuery* source = QueryOfReport(report.get());
            if (source == nullptr) {
                ZelMessageBoxById(IDS_PROMPT_SOURCE_NOT_LIST_QUERY, MB_OK | MB_ICONSTOP, path);
                SetValuesLoaded(FALSE);
                return FALSE;
            }
            // Deep copy is one of the modes in which a prompt holder stores the prompt itself and
            // not its address, so the copy gets prompts of its own and answering them leaves the
            // report's prompts alone.
            copy.reset(CloneAs(source, ZEL_ARCHIVE_DEEP_COPY));
            query = copy.get();
        }
        // Asked on every load, the kept query's included, because other answers can give other
        // rows.
        if (!AnswerSourcePrompts(*query, answers, position, path)) {
            RecordSourcePromptsFailed();
            SetValuesLoaded(FALSE);
            return FALSE;
        }
        if (dynamic_cast<AtPowerQuery*>(query) == nullptr || query->IsXtabQuery()) {
            ZelMessageBoxById(IDS_PROMPT_SOURCE_NOT_LIST_QUERY, MB_OK | MB_ICONSTOP, path);
            SetValuesLoaded(FALSE);
            return FALSE;
        }
        BeginLoading();
        AtQCol* use = nullptr;
        AtQCol* display = nullptr;
        if (copy != nullptr) {
            // Only the first load looks the columns up by name, number and data type; the query
            // still has all its columns at this point.
            use = query->FindColumnByName(m_useColumnName, m_useColumnNumber, GetDataType());
            if (use == nullptr) {
                RecordMissingColumn(QueryErrorCode::PickListUseColumnMissing, m_useColumnName, path);
                SetValuesLoaded(FALSE);
                return FALSE;
            }
            // Serialize reads the column names and numbers straight into the fields without going
            // through the setters, so the flag is brought up to date before HasUseValues is asked.
            // With Id 1 for both columns no display column is looked up; with Id 1 and Name 2 one
            // is required.
            UpdateUseValuesApart();
            if (HasUseValues()) {
                display = query->FindColumnByName(m_displayColumnName, m_displayColumnNumber, GetDisplayDataType());
                if (display == nullptr) {
                    RecordMissingColumn(QueryErrorCode::PickListDisplayColumnMissing, m_displayColumnName, path);
                    SetValuesLoaded(FALSE);
                    return FALSE;
                }
            }
            // The query gives the use column (and the display column) of
            // every row; its filters hold as they are.
            KeepOnlyColumns(*query, use, display);
        } else {
            // The answers may have changed: the statement is built again.
            query->Invalidate(TRUE);
            // The kept query was already cut down by KeepOnlyColumns, so its columns are taken by
            // place, counted from 1: the use column first, then the display column if there is
            // one. A change to the order there must be matched here.
            use = query->GetColumnAt(1);
            display = query->GetColumnCount() > 1 ? query->GetColumnAt(2) : nullptr;
            if (use == nullptr) {
                SetValuesLoaded(FALSE);
                return FALSE;
            }
        }
        loaded = LoadQueryRows(*query, *use, display, PrefGetMaxPickListValues());
        // release() hands the copy to the prompt, which deletes it from now on. On a rerun copy is
        // null and the kept query simply stays.
        if (loaded && copy != nullptr) SetSourceQuery(copy.release());
    } catch (CMemoryException&) {
        loaded = FALSE;
    } catch (CFileException&) {
        loaded = FALSE;
    }
    // A load that broke off part way leaves no partial list behind.
    if (!loaded) EmptyLists();
    SetValuesLoaded(loaded);
    return loaded;
}

CString AtReportPickListPrompt::GetReportPath() const { return m_pLink->GetTargetPath(); }
void AtReportPickListPrompt::SetReportPath(const char* path) { m_pLink->SetTargetPathAsIs(path); }
CString AtReportPickListPrompt::GetReportBasePath() const { return m_pLink->GetBasePath(); }
void AtReportPickListPrompt::AttachToDocument(ZelLinkDocument* document) { m_pLink->SetDocument(document, TRUE); }

// A null name is stored as an empty one. Like the other three column setters, this one works out
// again whether values and display texts differ.
void AtReportPickListPrompt::SetUseColumnName(const char* name) {
    m_useColumnName = name != nullptr ? name : "";
    UpdateUseValuesApart();
}

void AtReportPickListPrompt::SetUseColumnNumber(int number) {
    m_useColumnNumber = number;
    UpdateUseValuesApart();
}

void AtReportPickListPrompt::SetDisplayColumnName(const char* name) {
    m_displayColumnName = name != nullptr ? name : "";
    UpdateUseValuesApart();
}

void AtReportPickListPrompt::SetDisplayColumnNumber(int number) {
    m_displayColumnNumber = number;
    UpdateUseValuesApart();
}

// One difference is enough: Id 1 against Id 2 sets the values apart, and so does Id against id,
// since letter case counts.
void AtReportPickListPrompt::UpdateUseValuesApart() {
    SetUseValuesApart(!StringsMatch(m_useColumnName, m_displayColumnName, TRUE) ||
                      m_useColumnNumber != m_displayColumnNumber);
}

// Takes ownership. Handing in the query already kept must do nothing, or it would be deleted while
// still in use. The object has to be an AtQuery already reduced to its use and display columns,
// because LoadPickValues casts it unchecked and picks the columns by place.
void AtReportPickListPrompt::SetSourceQuery(CObject* query) {
    if (query == m_pSourceQuery) return;
    delete m_pSourceQuery;
    m_pSourceQuery = query;
}

void AtReportPickListPrompt::Serialize(MFCArchive& ar) {
    AtPickListPrompt::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteObject(m_pLink);
        ar.WriteString(m_useColumnName);
        ar.WriteString(m_displayColumnName);
        // Only 16 bits are stored, so a column number must lie between 0 and 65535 to come back
        // unchanged.
        ar.WriteUInt16(static_cast<UINT>(m_useColumnNumber));
        ar.WriteUInt16(static_cast<UINT>(m_displayColumnNumber));
        return;
    }
    // The new link is read before the old one is deleted, so an exception during the read leaves
    // m_pLink valid. A null record is replaced by a blank link to keep the pointer non-null.
    ZelDocInternalLink* link = ReadTypedOwnedObject<ZelDocInternalLink>(ar);
    if (link == nullptr) link = new ZelDocInternalLink;
    delete m_pLink;
    m_pLink = link;
    ar.ReadString(m_useColumnName);
    ar.ReadString(m_displayColumnName);
    m_useColumnNumber = static_cast<int>(ar.ReadUInt16());
    m_displayColumnNumber = static_cast<int>(ar.ReadUInt16());
    // The kept query belongs to the source held before reading; without this the next load would
    // rerun it instead of opening the report just read.
    DropSourceQuery();
}
