// The prompt manager's editing: selection, the commands that open the
// definition, management and cascade dialogs, the conversion between
// prompts and definition records, the cascade list and the checks of the
// definition dialog.
#include "PromptManager.h"

#include <charconv>

#include "AtCatalogPickListPrompt.h"
#include "AtDataSetPrompt.h"
#include "AtExpr.h"
#include "AtExprPromptToken.h"
#include "AtFilePickListPrompt.h"
#include "AtNode.h"
#include "AtParameterPrompt.h"
#include "AtReportPickListPrompt.h"
#include "AtTypeInPrompt.h"
#include "ExprTypes.h"
#include "PathUtils.h"
#include "PromptCatalog.h"
#include "PromptDialogs.h"
#include "PromptServices.h"
#include "PromptStrings.h"
#include "PromptValueCheck.h"
#include "SqlValueGrammar.h"
#include "StringUtils.h"
#include "ZelMessageBox.h"
#include "ZelPreferences.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/ValueDependencyMap.h"

namespace {

// An item that is a catalog prompt (one backslash-named prompt token) or
// whose expression holds a prompt token.
BOOL HoldsPrompts(AtNode* item) {
    // The downcast gives null for a null item and for one of another class, so whatever is no
    // expression counts as holding no prompts.
    auto* expr = DYNAMIC_DOWNCAST(AtExpr, item);
    return expr != nullptr && (expr->IsSingleBackslashPrompt() || expr->HasPromptToken());
}

}  // namespace

// Judges a text by data type alone, without a prompt object. A number must be readable to its last
// character, dates and times go to the SQL value grammar, and a type not listed fails.
BOOL IsValidPromptValueText(const CString& text, int dataType) {
    switch (dataType) {
        case PromptType::Number: {
            CString number = TrimWhiteSpace(text);
            // from_chars accepts only a point, whatever the locale, so the first decimal separator
            // of the user's preference is turned into one. With a comma, 1,5 becomes 1.5 and
            // passes; 1,5,0 becomes 1.5,0 and fails at the second comma.
            const CString separator = PrefGetDecimalSeparator();
            if (!separator.IsEmpty() && separator[0] != '.') {
                const int at = number.Find(separator[0]);
                if (at >= 0) number.SetAt(at, '.');
            }
            if (number.IsEmpty()) return FALSE;
            double value = 0;
            // These pointers reach into number's own buffer, so they are taken after SetAt, which
            // may give the string a new one.
            const char* first = number;
            const char* last = first + number.GetLength();
            const auto result = std::from_chars(first, last, value);
            // Both tests are needed: 12abc reads as 12 without an error, and only the end pointer
            // shows the leftover text, while a number too large for a double shows in the error
            // code.
            return result.ec == std::errc() && result.ptr == last;
        }
        case PromptType::String: return TRUE;
        case PromptType::Date: return IsSqlDateText(TrimWhiteSpace(text));
        case PromptType::Time: return IsSqlTimeText(TrimWhiteSpace(text));
        case PromptType::DateTime: return IsSqlTimeStampText(TrimWhiteSpace(text));
        case PromptType::Interval: return IsSqlIntervalText(TrimWhiteSpace(text));
        default: return FALSE;
    }
}

// ================================================================ selection

void PromptManager::SetCurrentPrompt(const char* name) {
    // m_selectedName keeps the name asked for even when no prompt is found. The mask is then 0,
    // with which ListPromptNames lists nothing.
    m_selected = FindPrompt(name);
    m_selectedName = name != nullptr ? name : "";
    m_typeMask = m_selected.Get() != nullptr ? MaskOfType(m_selected->GetDataType()) : 0;
}

// An empty holder leaves the earlier selection in place.
void PromptManager::SelectPrompt(const AtPromptHolder& holder) {
    if (holder.Get() != nullptr) SetCurrentPrompt(holder->GetName());
}

CString PromptManager::GetSelectedPromptName() const {
    return m_selected.Get() != nullptr ? m_selected->GetName() : CString();
}

CString PromptManager::GetSelectedPromptShortName() const {
    return m_selected.Get() != nullptr ? m_selected->GetShortName() : CString();
}

// Looks at the name asked for and not at the prompt found, so it answers for a name that matched
// nothing as well.
BOOL PromptManager::IsSelectedNameCatalogReference() const { return m_selectedName.Left(1) == "\\"; }

BOOL PromptManager::IsWorkingPromptCatalogReference() const {
    return m_working.Get() != nullptr && m_working->IsCatalogReference();
}

// The name is cleared first, so a manager bound to a meta query, or without a report or query,
// gives an empty name and not the caller's old text.
void PromptManager::GetQueryName(CString& name) const {
    name.Empty();
    if (m_metaQuery != nullptr || m_report == nullptr || m_query == nullptr) return;
    name = m_report->GetQueryName(m_query);
}

// Offers the prompts that take an answer, have a type in the current mask and no longer bear the
// placeholder name. Names are appended to whatever the list already holds.
void PromptManager::ListPromptNames(CStringList& names) const {
    for (POSITION pos = m_collected.GetHeadPosition(); pos != nullptr;) {
        const AtPrompt* prompt = m_collected.GetNext(pos)->Get();
        if (!IsAnswerableKind(prompt)) continue;
        if ((m_typeMask & MaskOfType(prompt->GetDataType())) == 0) continue;
        if (prompt->GetName() == AtPrompt::kPlaceholderName) continue;
        names.AddTail(prompt->GetName());
    }
}

BOOL PromptManager::IsAnswerableKind(const AtPrompt* prompt) {
    return prompt != nullptr && !prompt->IsSuperseded() && !prompt->IsParameterPrompt() && !prompt->IsDataSetPrompt();
}

// While something uses the prompt, the mask from SetCurrentPrompt stays and holds it to its
// present type, because its users count on that. When nothing does, the mask opens to
// kValuePromptTypes. The name looked up is m_selectedName, so callers set it first.
void PromptManager::WidenTypeMaskWhenUnused() {
    if (IsQueryBound()) {
        CString usage;
        GetPromptUsage(m_selectedName, usage);
        if (usage.IsEmpty()) m_typeMask = kValuePromptTypes;
        return;
    }
    if (!IsCatalogBound()) return;
    // A catalog prompt that no catalog value depends on may take any type.
    CatFile* catalog = GetCurrentCatFile();
    auto* dependencies = catalog != nullptr ? catalog->GetValueDependencies<ValueDependencyMap>() : nullptr;
    // The leading backslash marks a catalog name but is no part of a path in the folder tree:
    // \Sales\Region is searched as Sales\Region.
    const AtExpr* item = FindCatalogExpression(m_selectedName.Left(1) == "\\" ? m_selectedName.Mid(1) : m_selectedName);
    // CollectDependents may hand back a set, which is deleted below. The null start matters when
    // the call is skipped for want of a dependency map or an expression; the prompt then counts as
    // unused.
    CatListIDSet* dependents = nullptr;
    const BOOL used = dependencies != nullptr && item != nullptr && dependencies->CollectDependents(item->GetID(), dependents);
    delete dependents;
    if (!used) m_typeMask = kValuePromptTypes;
}

// ================================================================ commands

BOOL PromptManager::NewPrompt() {
    if (!IsQueryBound() && !IsCatalogBound()) return FALSE;
    m_working.Reset();
    // The record has to exist before InitNewDefinition, which puts the first data type into it and
    // sets the kind that the dialog opens with.
    m_definition = std::make_unique<PromptDefinition>();
    InitNewDefinition();
    const BOOL ok = GetPromptDialogs().ShowDefinitionDialog(*this, m_initialTypeMask, m_editedKind, *m_definition,
                                                          GetSourceBase(), TRUE, FALSE) == IDOK;
    if (ok) {
        // The backslash that marks a catalog prompt is added only after the dialog, whose name
        // edit refuses backslashes, and before ApplyDefinition copies the name into the prompt:
        // Region becomes \Region.
        if (IsCatalogBound()) m_definition->name = "\\" + m_definition->name;
        ApplyDefinition(m_editedKind, FALSE);
        m_selected = m_working;
        m_working.Reset();
        // The prompt joins the list only after OK, so cancelling leaves both the list and the
        // selection as they were.
        m_collected.AddTail(m_selected);
    } else {
        m_working.Reset();
    }
    m_definition.reset();
    return ok;
}

// Edits the selected prompt through m_working. With allowChanges FALSE the definition dialog opens
// read-only, and even OK applies nothing. Whatever the outcome, the working prompt and the record
// are dropped at the end, so neither outlives the dialog.
BOOL PromptManager::EditPrompt(BOOL allowChanges) {
    if (!IsQueryBound() && !IsCatalogBound()) return FALSE;
    m_working = m_selected;
    m_selectedName = m_selected.Get() != nullptr ? m_selected->GetName() : CString();
    // LoadDefinition builds the record by m_editedKind, so the kind has to be settled before it
    // runs.
    SetKindOf(m_working.Get());
    LoadDefinition();
    WidenTypeMaskWhenUnused();
    BOOL ok = FALSE;
    if (m_working.Get() != nullptr && m_working->IsDataSetPrompt()) {
        AtExprPromptToken token(m_working);
        ok = GetPromptDialogs().ShowDataSetFileDialog(*this, token) == IDOK;
    } else {
        // There is no record when no prompt is selected or its kind has none; the dialog takes a
        // reference, so a blank record stands in.
        PromptDefinition empty;
        ok = GetPromptDialogs().ShowDefinitionDialog(*this, m_typeMask, m_editedKind,
                                                     m_definition ? *m_definition : empty, GetSourceBase(), FALSE,
                                                     !allowChanges) == IDOK;
    }
    if (ok && allowChanges) {
        ApplyDefinition(m_editedKind, TRUE);
        // Another object in m_working means that the edit replaced the prompt. The new one takes
        // the old one's place in the list, the old one goes to m_removed, and m_exchange records
        // which object replaced which.
        if (m_working.Get() != m_selected.Get()) {
            POSITION at = m_collected.FindHolder(m_selected);
            if (at != nullptr) {
                // Inserting comes before removing, because the position belongs to the old entry
                // and would be invalid once that is gone.
                m_collected.InsertBefore(at, m_working);
                m_collected.RemoveAt(m_collected.FindHolder(m_selected));
                m_removed.AddTail(m_selected);
                m_exchange.SetAt(m_selected.Get(), m_working.Get());
            }
        }
        m_selected = m_working;
        m_working.Reset();
        m_changed = 1;
    } else {
        m_working.Reset();
    }
    m_definition.reset();
    return ok;
}

// A prompt still in use cannot be deleted: a usage text that is not empty refuses it, as do an
// unknown name and a manager without a query.
BOOL PromptManager::DeletePrompt(const char* name) {
    if (!IsQueryBound()) return FALSE;
    POSITION at = m_collected.FindByName(name);
    if (at == nullptr) return FALSE;
    CString usage;
    GetPromptUsage(name, usage);
    if (!usage.IsEmpty()) return FALSE;
    // The holder is saved in m_removed first, since RemoveAt ends the position that GetAt reads
    // through.
    m_removed.AddTail(m_collected.GetAt(at));
    m_collected.RemoveAt(at);
    return TRUE;
}

// ================================================================ definitions

void PromptManager::ApplyCommonDefinition(AtPrompt& prompt) const {
    // Dereferenced without a test: ApplyDefinition has checked that the record exists before it
    // calls this.
    const PromptDefinition& d = *m_definition;
    prompt.SetName(d.name);
    prompt.SetMessage(d.message.IsEmpty() ? prompt.GetShortName() : d.message);
    prompt.SetDataType(d.dataType);
    prompt.SetParameterType(d.parameterType);
    prompt.SetParameterLength(d.parameterLength);
    prompt.SetNeverAsked(d.neverAsked);
    prompt.SetScale(d.scale);
    prompt.SetPrecision(d.precision);
    prompt.SetParameterFlag(d.parameterFlag);
}

// Writes the record into m_working. With update TRUE an existing object is changed in place, so
// holders of it see the new definition; otherwise a new object of the kind is made. Without a
// record, or with a kind out of range, nothing changes, not even m_editedKind.
void PromptManager::ApplyDefinition(int kind, BOOL update) {
    if (!m_definition || kind < PromptKind::TypeIn || kind > PromptKind::CatalogPickList) return;
    m_editedKind = kind;
    if (!update || m_working.Get() == nullptr) {
        AtPrompt* prompt = nullptr;
        switch (kind) {
            case PromptKind::TypeIn: prompt = new AtTypeInPrompt; break;
            case PromptKind::FilePickList: prompt = new AtFilePickListPrompt; break;
            case PromptKind::ReportPickList: prompt = new AtReportPickListPrompt; break;
            default: prompt = new AtCatalogPickListPrompt; break;
        }
        m_working.Set(prompt);
    }
    AtPrompt& prompt = *m_working.Get();
    // Comes before the setters so that it cannot undo what they write.
    prompt.ResetOptions();
    ApplyCommonDefinition(prompt);
    PromptDefinition& d = *m_definition;
    // Without a report there is no document, and pick lists stay unattached.
    ZelLinkDocument* document = m_report != nullptr ? m_report->GetLinkDocument() : nullptr;
    // The object's class decides from here on, not kind, so an object updated in place receives
    // only fields that it has.
    if (auto* typeIn = DYNAMIC_DOWNCAST(AtTypeInPrompt, &prompt)) {
        // An empty default is no answer: a prompt just defined, or defined
        // anew, must be asked before its query runs, not run on an empty
        // value as if the user had given one.
        if (d.defaultValue.IsEmpty())
            typeIn->ClearValue();
        else
            typeIn->SetValueText(d.defaultValue);
    } else if (auto* file = DYNAMIC_DOWNCAST(AtFilePickListPrompt, &prompt)) {
        file->SetFilePath(d.dataFile);
        if (document != nullptr) file->AttachToDocument(document);
        file->SetMultiSelect(d.multiSelect);
        file->SetSortValues(d.sorted);
    } else if (auto* report = DYNAMIC_DOWNCAST(AtReportPickListPrompt, &prompt)) {
        if (document != nullptr) report->AttachToDocument(document);
        report->SetMultiSelect(d.multiSelect);
        report->SetSortValues(d.sorted);
        report->SetReportPath(d.sourceReport);
        report->SetUseColumnName(d.useColumnName);
        report->SetUseColumnNumber(d.useColumnNumber);
        report->SetDisplayColumnName(d.displayColumnName);
        report->SetDisplayColumnNumber(d.displayColumnNumber);
        report->SetDisplayDataType(d.displayDataType);
    } else if (auto* catalog = DYNAMIC_DOWNCAST(AtCatalogPickListPrompt, &prompt)) {
        // A null id in the record leaves the prompt's present item alone instead of clearing it.
        if (!d.catalogUseId.IsNull()) catalog->SetUseItem(d.catalogUseId);
        if (!d.catalogDisplayId.IsNull()) catalog->SetDisplayItem(d.catalogDisplayId);
        catalog->SetMultiSelect(d.multiSelect);
        catalog->SetSortValues(d.sorted);
        // Read back once both items are set, so the record ends up with the prompt's own names for
        // them.
        d.catalogUseName = catalog->GetUseItemName();
        d.catalogDisplayName = catalog->GetDisplayItemName();
    }
}

// Goes the opposite way to ApplyDefinition, from a prompt to a new record. The kind must match the
// prompt's class, because the casts below are unchecked. Parameter type, length, scale and the
// like keep their defaults here; LoadDefinition adds them.
std::unique_ptr<PromptDefinition> PromptManager::MakeDefinition(int kind, const AtPrompt* prompt) const {
    if (prompt == nullptr) return nullptr;
    // Used only by the pick-list cases, so it need not be valid for a type-in prompt.
    const auto* pick = prompt->AsPickList();
    switch (kind) {
        case PromptKind::TypeIn:
            // ForTypeIn replaces an empty value with the sample of the type, so a date prompt
            // without a value opens with the current date as its suggested default.
            return std::make_unique<PromptDefinition>(PromptDefinition::ForTypeIn(
                prompt->GetName(), prompt->GetDataType(), prompt->GetMessage(), prompt->GetValueText()));
        case PromptKind::FilePickList: {
            const auto* file = static_cast<const AtFilePickListPrompt*>(prompt);
            return std::make_unique<PromptDefinition>(PromptDefinition::ForFilePickList(
                file->GetFilePath(), prompt->GetName(), prompt->GetDataType(), prompt->GetMessage(),
                prompt->IsMultiSelect(), pick->IsSortValues()));
        }
        case PromptKind::ReportPickList: {
            const auto* r = static_cast<const AtReportPickListPrompt*>(prompt);
            return std::make_unique<PromptDefinition>(PromptDefinition::ForReportPickList(
                prompt->GetName(), prompt->GetDataType(), r->GetReportPath(), r->GetUseColumnName(),
                r->GetUseColumnNumber(), r->GetDisplayColumnName(), r->GetDisplayColumnNumber(),
                r->GetDisplayDataType(), prompt->GetMessage(), prompt->IsMultiSelect(), pick->IsSortValues()));
        }
        case PromptKind::CatalogPickList: {
            const auto* c = static_cast<const AtCatalogPickListPrompt*>(prompt);
            return std::make_unique<PromptDefinition>(PromptDefinition::ForCatalogPickList(
                prompt->GetName(), prompt->GetDataType(), c->GetUseItemName(), c->GetUseItemID(),
                c->GetDisplayItemName(), c->GetDisplayItemID(), prompt->GetMessage(), prompt->IsMultiSelect(),
                pick->IsSortValues()));
        }
        default: return nullptr;
    }
}

void PromptManager::LoadDefinition() {
    m_definition = MakeDefinition(m_editedKind, m_working.Get());
    if (!m_definition) return;
    // MakeDefinition gives no record for a null prompt, so past the return above m_working holds
    // one.
    const AtPrompt& prompt = *m_working.Get();
    m_definition->parameterType = static_cast<WORD>(prompt.GetParameterType());
    m_definition->parameterLength = prompt.GetParameterLength();
    m_definition->neverAsked = prompt.IsNeverAsked();
    m_definition->scale = static_cast<SHORT>(prompt.GetScale());
    m_definition->precision = static_cast<SHORT>(prompt.GetPrecision());
    m_definition->parameterFlag = prompt.GetParameterFlag();
}

// A new prompt starts as a type-in one, with the first type in this order that the initial mask
// allows. A mask of Number and Date gives Number; a mask with none of the six leaves 0, which
// HasValidDefault refuses until a type is chosen.
void PromptManager::InitNewDefinition() {
    static constexpr int kOrder[] = {PromptType::String, PromptType::Number, PromptType::Date,
                                     PromptType::Time, PromptType::DateTime, PromptType::Interval};
    int type = 0;
    for (int candidate : kOrder) {
        if ((m_initialTypeMask & MaskOfType(candidate)) != 0) {
            type = candidate;
            break;
        }
    }
    if (m_definition) m_definition->dataType = type;
    m_editedKind = PromptKind::TypeIn;
}

// Type-in and file pick lists are offered in every case. With a report, its query flag rules out
// both other kinds, and being detached from the catalog rules out the catalog one. Without a
// report, both depend on a catalog being bound.
std::vector<PromptKindChoice> PromptManager::GetKindChoices() const {
    std::vector<PromptKindChoice> choices = {{IDS_PROMPT_CHOICE_TYPE_IN, PromptKind::TypeIn},
                                             {IDS_PROMPT_CHOICE_FILE_PICKLIST, PromptKind::FilePickList}};
    BOOL reportSources = FALSE;
    BOOL catalogSources = FALSE;
    if (m_report != nullptr) {
        reportSources = !m_report->IsQueryFlagSet();
        catalogSources = reportSources && !m_report->IsDetachedFromCatalog();
    } else {
        reportSources = catalogSources = IsCatalogBound();
    }
    if (reportSources) choices.push_back({IDS_PROMPT_CHOICE_REPORT_PICKLIST, PromptKind::ReportPickList});
    if (catalogSources) choices.push_back({IDS_PROMPT_CHOICE_CATALOG_PICKLIST, PromptKind::CatalogPickList});
    return choices;
}

// Gives a tree under the same conditions that make GetKindChoices offer catalog pick lists. A
// report uses the catalog in use, a catalog-bound manager its own m_folderTree.
AtNode* PromptManager::GetSourceBase() const {
    if (m_report != nullptr) {
        if (m_report->IsQueryFlagSet() || m_report->IsDetachedFromCatalog()) return nullptr;
        return GetPromptCatalogFolders();
    }
    return IsCatalogBound() ? m_folderTree : nullptr;
}

// ================================================================ cascades

PromptDefinition* PromptManager::FindCascadeDefinition(int index) const {
    for (const auto& entry : m_cascade) {
        // The entry keeps ownership, so the pointer is good only until the cascade list is
        // cleared.
        if (entry->index == index) return entry->definition.get();
    }
    return nullptr;
}

int PromptManager::GetCascadeKind(int index) const {
    for (const auto& entry : m_cascade) {
        if (entry->index == index) return entry->kind;
    }
    return PromptKind::None;
}

// Shows the prompts that lie behind the selected one through its source reports. Nothing is
// applied after the dialog, and EditCascadeEntry opens the entries read-only, so the prompts stay
// as they are.
BOOL PromptManager::EditCascade() {
    if (!IsQueryBound()) return FALSE;
    m_cascading = 1;
    m_working = m_selected;
    m_selectedName = m_selected.Get() != nullptr ? m_selected->GetName() : CString();
    SetKindOf(m_working.Get());
    LoadDefinition();
    // The list is a member and its numbering restarts at 0, so entries of an earlier call have to
    // go first, or a lookup by index would find them.
    ClearCascadeList();
    BuildCascadeList();
    WidenTypeMaskWhenUnused();
    const BOOL ok = GetPromptDialogs().ShowCascadeDialog(*this) == IDOK;
    m_working.Reset();
    m_definition.reset();
    return ok;
}

// Flattens the tree of prompts into one list. The selected prompt is entry 0 with parent -1, and
// those below it are numbered from 1 and point to their parent by index.
void PromptManager::BuildCascadeList() {
    const AtPrompt* selected = m_selected.Get();
    if (selected == nullptr) return;
    auto first = std::make_unique<PromptProperty>();
    first->name = selected->GetName();
    first->kind = m_editedKind;
    first->definition = MakeDefinition(m_editedKind, selected);
    first->index = 0;
    first->parentIndex = -1;
    m_cascade.push_back(std::move(first));
    int next = 1;
    std::set<CString> visited;
    AddCascadeEntries(*selected, next, 0, visited);
}

// Walks depth first, and only report pick lists lead further down. nextIndex is shared by all
// levels, which keeps the indexes unique. If the selected prompt's report asks A and B, and A's
// report asks C, then A is 1, C is 2 and B is 3, with parents 0, 1 and 0.
void PromptManager::AddCascadeEntries(const AtPrompt& prompt, int& nextIndex, int parentIndex,
                                      std::set<CString>& visited) {
    const auto* pick = DYNAMIC_DOWNCAST(AtReportPickListPrompt, const_cast<AtPrompt*>(&prompt));
    if (pick == nullptr) return;
    CString located;
    // The query is a plain pointer obtained from source, so source has to stay in scope until the
    // loop is done.
    std::unique_ptr<IPromptReport> source = OpenSourceReport(pick->GetReportPath(), &located);
    IPromptQuery* query = source != nullptr ? source->GetQuery() : nullptr;
    // A source report met again on the way down would list the cascade
    // without end: it is listed no further.
    CString key = GetFullPath(located);
    // Upper case lets paths that differ only in letter case count as the same report.
    key.MakeUpper();
    // The set serves the whole walk and not just the current branch, so a report behind two
    // sibling prompts is expanded only under the first.
    if (query == nullptr || !visited.insert(key).second) return;
    const AtPromptHolder::List& prompts = query->GetPromptHolders();
    for (POSITION pos = prompts.GetHeadPosition(); pos != nullptr;) {
        const AtPrompt* sub = prompts.GetNext(pos)->Get();
        if (sub == nullptr) continue;
        auto entry = std::make_unique<PromptProperty>();
        entry->name = sub->GetName();
        entry->kind = PromptKindOf(sub);
        entry->definition = MakeDefinition(entry->kind, sub);
        entry->index = nextIndex++;
        entry->parentIndex = parentIndex;
        // Copied out before the move, which leaves entry null.
        const int index = entry->index;
        m_cascade.push_back(std::move(entry));
        AddCascadeEntries(*sub, nextIndex, index, visited);
    }
}

// The entry's kind becomes m_editedKind even when no dialog opens. An unknown index gives the kind
// None and no record, and the answer is TRUE either way.
BOOL PromptManager::EditCascadeEntry(int index) {
    m_editedKind = GetCascadeKind(index);
    WidenTypeMaskWhenUnused();
    PromptDefinition* definition = FindCascadeDefinition(index);
    if (definition == nullptr) return TRUE;
    GetPromptDialogs().ShowDefinitionDialog(*this, m_typeMask, m_editedKind, *definition, GetSourceBase(), FALSE,
                                            TRUE);
    return TRUE;
}

// ================================================================ checks of the definition dialog

BOOL PromptManager::CheckKindFields(int kind, BOOL skipReset) {
    // Each kind needs a name; file and report pick lists are also tested for their source fields,
    // while the other kinds have no further test here.
    if (!m_definition || m_definition->name.IsEmpty()) return FALSE;
    const PromptDefinition& d = *m_definition;
    if (kind == PromptKind::FilePickList && d.dataFile.IsEmpty()) return FALSE;
    if (kind == PromptKind::ReportPickList &&
        (d.sourceReport.IsEmpty() || d.useColumnName.IsEmpty() || d.displayColumnName.IsEmpty() ||
         d.useColumnNumber == 0)) {
        return FALSE;
    }
    // CheckDefinitionForOk passes isNew as skipReset, so this happens only when an existing prompt
    // is edited. A working pick list that no longer agrees with the selected prompt loses its
    // picked values.
    if (!skipReset && m_working.Get() != nullptr) {
        AtPickListPrompt* pick = m_working->AsPickList();
        if (pick != nullptr && pick->IsIncompatible(m_selected.Get())) pick->ClearPickValues();
    }
    return TRUE;
}

// Unless forced, keeping the selected name is no clash; otherwise each edit that leaves the name
// alone would be refused. For a new prompt the test is forced, because the selected prompt is then
// just another one whose name is taken.
BOOL PromptManager::IsNameOfOtherPrompt(BOOL force) const {
    if (!m_definition || m_definition->name.IsEmpty()) return FALSE;
    if (!force && StringsMatch(m_definition->name, m_selectedName, TRUE)) return FALSE;
    return HasPromptNamed(m_definition->name);
}

// The lighter test, which enables OK in the type-in dialog. It wants a name and a data type but
// examines only number and string defaults; dates and times are left to IsValidDefault when OK is
// pressed.
BOOL PromptManager::HasValidDefault() const {
    if (!m_definition || m_definition->name.IsEmpty() || m_definition->dataType == 0) return FALSE;
    if (m_definition->defaultValue.IsEmpty()) return TRUE;
    const int type = m_definition->dataType;
    if (type == PromptType::Number || type == PromptType::String)
        return IsValidPromptValueText(m_definition->defaultValue, type);
    return TRUE;
}

// An empty default passes, because ApplyDefinition turns it into a prompt without an answer.
BOOL PromptManager::IsValidDefault() const {
    if (!m_definition || m_definition->defaultValue.IsEmpty()) return TRUE;
    const int type = m_definition->dataType;
    if (type == PromptType::Number || type == PromptType::String)
        return IsValidPromptValueText(m_definition->defaultValue, type);
    // What the run-time dialog would accept as the answer.
    CString value = m_definition->defaultValue;
    // The check works on a copy, so whatever it does to the text stays out of the definition.
    return CheckPromptValue(value, type);
}

BOOL PromptManager::DataFileExists(const char* path) { return path != nullptr && FileExists(path); }

BOOL PromptManager::HasDataFile() const {
    return m_definition && !m_definition->name.IsEmpty() && m_definition->dataType != 0 &&
           DataFileExists(m_definition->dataFile);
}

BOOL PromptManager::IsSameReport(const char* path) const {
    return m_report != nullptr && path != nullptr && StringsMatch(m_report->GetPathName(), path, FALSE);
}

// The path goes in and out. If the report is not accepted as given, a completed path is tried, and
// that one stays in path even when it is refused too.
BOOL PromptManager::IsValidSourceReport(CString& path) {
    if (path.IsEmpty()) return FALSE;
    int answer = CheckReportSource(path, nullptr);
    if (answer != 1) {
        CString completed = path;
        if (CompleteReportPath(completed)) {
            path = completed;
            answer = CheckReportSource(path, nullptr);
        }
    }
    return answer == 1;
}

// The answer is the use column's number, so 0 means either that there is no valid report or that
// no column is chosen yet.
int PromptManager::HasValidReportSource() {
    if (!m_definition || m_definition->name.IsEmpty()) return 0;
    return IsValidSourceReport(m_definition->sourceReport) ? m_definition->useColumnNumber : 0;
}

// The use item is read from the working prompt and not from the record; SetCatalogValueColumn sets
// it in both.
BOOL PromptManager::HasValueColumn() const {
    const auto* catalog = DYNAMIC_DOWNCAST(AtCatalogPickListPrompt, m_working.Get());
    return m_definition && !m_definition->name.IsEmpty() && catalog != nullptr && !catalog->GetUseItemID().IsNull();
}

// When the report or its query cannot be had, columns stays as the caller passed it.
void PromptManager::CollectSourceColumns(const char* path, std::vector<std::pair<CString, int>>& columns) {
    std::unique_ptr<IPromptReport> source = OpenSourceReport(path != nullptr ? path : "", nullptr);
    IPromptQuery* query = source != nullptr ? source->GetQuery() : nullptr;
    if (query != nullptr) query->GetColumnNamesAndTypes(columns);
}

// Asks about the selected prompt, not the working one. The report is opened just for this test and
// released on return, and prompts of other classes have no source report to look into.
BOOL PromptManager::SourceHasPrompts() {
    CString path;
    if (const auto* pick = DYNAMIC_DOWNCAST(AtReportPickListPrompt, m_selected.Get())) {
        path = pick->GetReportPath();
    } else if (const auto* set = DYNAMIC_DOWNCAST(AtDataSetPrompt, m_selected.Get())) {
        path = set->GetReportPath();
    } else {
        return FALSE;
    }
    std::unique_ptr<IPromptReport> source = OpenSourceReport(path, nullptr);
    IPromptQuery* query = source != nullptr ? source->GetQuery() : nullptr;
    return query != nullptr && !query->GetPromptHolders().IsEmpty();
}

// A typed answer belongs to the type it was given for, so it is dropped when the type changes and
// kept when the same type is chosen again.
void PromptManager::OnDataTypeChanged(int dataType) {
    auto* typeIn = DYNAMIC_DOWNCAST(AtTypeInPrompt, m_working.Get());
    if (typeIn != nullptr && typeIn->GetDataType() != dataType) typeIn->ClearValue();
}

// The chosen item becomes both use and display item, which overrides a display item picked
// earlier; a different one has to be set afterwards through SetCatalogDisplayColumn.
void PromptManager::SetCatalogValueColumn(AtNode* item) {
    if (!m_definition) return;
    auto* catalog = DYNAMIC_DOWNCAST(AtCatalogPickListPrompt, m_working.Get());
    if (item != nullptr && item->IsKindOf(RUNTIME_CLASS(AtExpr)) && catalog != nullptr) {
        catalog->SetUseItem(item->GetID());
        catalog->SetDisplayItem(item->GetID());
        m_definition->catalogUseId = item->GetID();
        m_definition->catalogDisplayId = item->GetID();
    } else {
        m_definition->catalogUseId = CatListID();
        m_definition->catalogDisplayId = CatListID();
    }
    const auto* value = DYNAMIC_DOWNCAST(AtValue, item);
    // The prompt takes over the type of the value it lists; an item that is no AtValue gives 0.
    m_definition->dataType = value != nullptr ? value->GetDataType() : 0;
    if (catalog != nullptr) {
        m_definition->catalogUseName = catalog->GetUseItemName();
        m_definition->catalogDisplayName = catalog->GetDisplayItemName();
    }
}

// Changes the display side alone: the use item and the data type, which follows the use item, stay
// as they are.
void PromptManager::SetCatalogDisplayColumn(AtNode* item) {
    if (!m_definition) return;
    auto* catalog = DYNAMIC_DOWNCAST(AtCatalogPickListPrompt, m_working.Get());
    if (item != nullptr && item->IsKindOf(RUNTIME_CLASS(AtExpr)) && catalog != nullptr) {
        catalog->SetDisplayItem(item->GetID());
        m_definition->catalogDisplayId = item->GetID();
    } else {
        m_definition->catalogDisplayId = CatListID();
    }
    if (catalog != nullptr) m_definition->catalogDisplayName = catalog->GetDisplayItemName();
}

// Wider than IsValueItemWithoutPrompts, since any item but a folder qualifies. DefinitionButtons
// asks this first and uses the narrower test only to decide whether the type mask applies.
BOOL PromptManager::IsNonFolderItemWithoutPrompts(AtNode* item) {
    return item != nullptr && !item->IsKindOf(RUNTIME_CLASS(AtFolder)) && !HoldsPrompts(item);
}

BOOL PromptManager::IsValueItemWithoutPrompts(AtNode* item) {
    return item != nullptr && item->IsKindOf(RUNTIME_CLASS(AtValue)) && !HoldsPrompts(item);
}
