/*
 * Turns prompts into the cells of a dialog and the content of its controls back into answers.
 * RunPromptCells matches the caller's prompts with the list of the query's PromptManager and wraps
 * each one in a RunPromptCell, which derives its input control from the prompt. PrepareCells comes
 * before the entries are read, since it loads the pick values they are built from. The dialog then
 * hands back texts and entry positions by cell index, and CommitAll checks them all before it
 * writes.
 */
#include "RunPromptCells.h"

#include "AtPickListPrompt.h"
#include "AtTypeInPrompt.h"
#include "PromptAnswerCheck.h"
#include "PromptManager.h"
#include "PromptOwners.h"
#include "PromptValueCheck.h"
#include "StringUtils.h"
#include "ZelMessageBox.h"
#include "ZelPreferences.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

RunPromptCell::RunPromptCell(const AtPromptHolder& prompt) : m_prompt(prompt) {}

// Null for an empty holder as well as for a prompt that is no pick list; GetInput treats both as
// an edit.
AtPickListPrompt* RunPromptCell::PickList() const {
    AtPrompt* prompt = m_prompt.Get();
    return prompt != nullptr ? prompt->AsPickList() : nullptr;
}

PromptCellInput RunPromptCell::GetInput() const {
    const AtPickListPrompt* pick = PickList();
    if (pick == nullptr) return PromptCellInput::Edit;
    return pick->IsMultiSelect() ? PromptCellInput::ListBox : PromptCellInput::ComboBox;
}

int RunPromptCell::Prepare() {
    AtPickListPrompt* pick = PickList();
    if (pick == nullptr) return 0;
    // Zero and E_FAIL both differ from kNotLoaded, so a failed load is remembered too and not
    // tried again.
    if (m_loadState == kNotLoaded) {
        CStringList messages;
        POSITION position = nullptr;
        m_loadState = pick->LoadPickValues(&messages, &position) ? 0 : E_FAIL;
    }
    return m_loadState;
}

CString RunPromptCell::GetLabelText() const {
    CString label = m_prompt.Get() != nullptr ? m_prompt->GetMessage() : CString();
    // A prompt without a message is told by its name: an edit box alone
    // does not say what it asks for.
    if (label.IsEmpty() && m_prompt.Get() != nullptr) label = m_prompt->GetName();
    // Done last, so that a name standing in for the message is doubled as well: "R&D" becomes
    // "R&&D".
    label.Replace("&", "&&");
    return label;
}

std::vector<PromptCellEntry> RunPromptCell::GetEntries() const {
    std::vector<PromptCellEntry> entries;
    const AtPickListPrompt* pick = PickList();
    if (pick == nullptr) return entries;
    const CStringArray& shown = pick->GetShownValues();
    // The index kept is the one in the full list, not the entry's position: shown values "A", "",
    // "C" give the entries {A, 0} and {C, 2}.
    for (INT_PTR i = 0; i < shown.GetSize(); ++i)
        if (!shown[i].IsEmpty()) entries.push_back({shown[i], static_cast<int>(i)});
    return entries;
}

// A selected index names a value; the entries leave out empty texts, so
// the entry of that value is looked up rather than taken by position.
int RunPromptCell::EntryOfValue(const std::vector<PromptCellEntry>& entries, UINT valueIndex) const {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].valueIndex == static_cast<int>(valueIndex)) return static_cast<int>(i);
    return -1;
}

// A list box restores every selected index, a combo box at most one entry. Without an answer both
// start on the first entry.
std::vector<int> RunPromptCell::GetInitialSelection() const {
    std::vector<int> selection;
    AtPickListPrompt* pick = PickList();
    if (pick == nullptr) return selection;
    const std::vector<PromptCellEntry> entries = GetEntries();
    // Leaves before the defaults below, which would select entry 0 of an empty list.
    if (entries.empty()) return selection;
    const BOOL answered = pick->HasValue();
    const CUIntArray& indexes = pick->GetSelectedIndexes();
    if (GetInput() == PromptCellInput::ListBox) {
        if (answered && indexes.GetSize() > 0) {
            for (INT_PTR i = 0; i < indexes.GetSize(); ++i) {
                // With the entries {A, 0} and {C, 2}, value index 2 selects position 1, while
                // index 1 has no entry and is skipped.
                const int entry = EntryOfValue(entries, indexes[i]);
                if (entry >= 0) selection.push_back(entry);
            }
        } else {
            selection.push_back(0);
        }
        return selection;
    }
    if (!answered) {
        selection.push_back(0);
    } else if (pick->HasUseValues()) {
        // With use values the answer's text need not be the text shown, so the entry is found by
        // the stored index.
        const int entry = indexes.GetSize() > 0 ? EntryOfValue(entries, indexes[0]) : -1;
        if (entry >= 0) selection.push_back(entry);
    } else {
        // As a drop-down list selects by text: the first entry that begins
        // with the answer, letter case aside.
        const CString answer = pick->GetValueText();
        for (size_t i = 0; i < entries.size(); ++i) {
            // Only as many characters as the answer has are compared: "ber" selects "Berlin". An
            // empty answer matches the first entry.
            if (entries[i].text.Left(answer.GetLength()).CompareNoCase(answer) == 0) {
                selection.push_back(static_cast<int>(i));
                break;
            }
        }
    }
    return selection;
}

CString RunPromptCell::GetEditText() const {
    AtPrompt* prompt = m_prompt.Get();
    if (prompt == nullptr) return CString();
    CString text;
    if (prompt->HasValue()) {
        text = prompt->GetValueText();
    } else if (const auto* typeIn = dynamic_cast<const AtTypeInPrompt*>(prompt)) {
        text = typeIn->GetDefaultValue();
    }
    const CString& separator = PrefGetDecimalSeparator();
    // Only the first point is replaced, and by the first character of the separator: with "," the
    // text "3.5" is shown as "3,5". Other data types keep their points.
    if (prompt->GetDataType() == PromptType::Number && !separator.IsEmpty()) {
        const int point = text.Find('.');
        if (point >= 0) text.SetAt(point, separator[0]);
    }
    return text;
}

BOOL RunPromptCell::CommitText(const CString& text) {
    AtPrompt* prompt = m_prompt.Get();
    if (prompt == nullptr) return FALSE;
    CString value = text;
    if (!CheckPromptAnswerText(value, *prompt)) return FALSE;
    prompt->SetValueText(value);
    return TRUE;
}

BOOL RunPromptCell::CommitSelection(const std::vector<int>& entryPositions) {
    AtPickListPrompt* pick = PickList();
    if (pick == nullptr) return FALSE;
    const std::vector<PromptCellEntry> entries = GetEntries();
    CUIntArray indexes;
    CStringArray values;
    // Positions outside the entries are skipped. Both arrays grow in step, so values[i] always
    // belongs to indexes[i].
    for (int position : entryPositions) {
        if (position < 0 || position >= static_cast<int>(entries.size())) continue;
        indexes.Add(static_cast<UINT>(entries[position].valueIndex));
        values.Add(pick->GetValueAt(entries[position].valueIndex));
    }
    if (GetInput() == PromptCellInput::ListBox) {
        if (indexes.GetSize() == 0) return FALSE;
        // Every value is checked before the first write, so a refused list box keeps its former
        // selection.
        for (INT_PTR i = 0; i < values.GetSize(); ++i)
            if (!CheckPromptValue(values[i], pick->GetDataType())) return FALSE;
        pick->SetSelectedIndexes(indexes);
        pick->SetSelectedValues(values);
        return TRUE;
    }
    // A combo box keeps its chosen index before the value is checked.
    CString value;
    // Without a selection the value stays empty, and the check below decides whether the data type
    // takes it.
    if (indexes.GetSize() > 0) {
        CUIntArray chosen;
        chosen.Add(indexes[0]);
        pick->SetSelectedIndexes(chosen);
        value = values[0];
    }
    if (!CheckPromptValue(value, pick->GetDataType())) return FALSE;
    pick->SetValueText(value);
    return TRUE;
}

BOOL RunPromptCell::AcceptsText(const CString& text) const {
    const AtPrompt* prompt = m_prompt.Get();
    CString value = text;
    return prompt != nullptr && CheckPromptValue(value, prompt->GetDataType());
}

// Follows the rules of CommitSelection without writing; a change to one has to be made in the
// other, or CommitAll may write some cells before a later one refuses.
BOOL RunPromptCell::AcceptsSelection(const std::vector<int>& entryPositions) const {
    const AtPickListPrompt* pick = PickList();
    if (pick == nullptr) return FALSE;
    const std::vector<PromptCellEntry> entries = GetEntries();
    std::vector<CString> values;
    for (int position : entryPositions)
        if (position >= 0 && position < static_cast<int>(entries.size()))
            values.push_back(pick->GetValueAt(entries[position].valueIndex));
    if (GetInput() == PromptCellInput::ListBox && values.empty()) return FALSE;
    // A combo box without a selection answers the empty text.
    if (values.empty()) values.emplace_back();
    // CommitSelection takes only the first value of a combo box, so only that one is checked here.
    if (GetInput() == PromptCellInput::ComboBox) values.resize(1);
    for (CString& value : values)
        if (!CheckPromptValue(value, pick->GetDataType())) return FALSE;
    return TRUE;
}

// Pending prompts are taken in the order of the query's list, the rest in the caller's order. With
// A, B, C pending and the query listing C, A, the cells are C, A, B, and B is added to the
// manager.
RunPromptCells::RunPromptCells(const AtPromptHolder::List& prompts, IPromptQuery& query) {
    std::vector<AtPromptHolder> pending;
    for (POSITION pos = prompts.GetHeadPosition(); pos != nullptr;) {
        const AtPromptHolder* holder = prompts.GetNext(pos);
        // Holders are copied, so the cells do not depend on the caller's list.
        if (holder->Get() != nullptr && !holder->Get()->IsDataSet()) pending.push_back(*holder);
    }
    PromptManager manager(&query, kAllPromptTypes, TRUE, TRUE);
    // Has to come before the listing, so that dropped prompts do not affect the order of the
    // cells.
    manager.RemoveUnusedPrompts();
    AtPromptHolder::List listed;
    manager.ListAnswerablePrompts(listed);
    for (POSITION pos = listed.GetHeadPosition(); pos != nullptr;) {
        const AtPrompt* prompt = listed.GetNext(pos)->Get();
        if (prompt == nullptr || prompt->IsDataSet()) continue;
        for (auto it = pending.begin(); it != pending.end(); ++it) {
            // Matching is by name, and the cell gets the caller's holder, not the listed one: the
            // answer goes into the caller's prompt. A match is erased, so no pending prompt gets
            // two cells; the break is needed because erasing invalidates the iterator.
            if (StringsMatch((*it)->GetName(), prompt->GetName(), TRUE)) {
                m_cells.push_back(std::make_unique<RunPromptCell>(*it));
                pending.erase(it);
                break;
            }
        }
    }
    for (const AtPromptHolder& holder : pending) {
        m_cells.push_back(std::make_unique<RunPromptCell>(holder));
        manager.AddPrompt(holder);
    }
}

int RunPromptCells::PrepareCells() {
    // Stays 1 only without cells. A failure is not overwritten by a later success: the states 0,
    // E_FAIL, 0 give E_FAIL. The loop goes on after a failure, so each cell is still prepared.
    int result = 1;
    for (const auto& cell : m_cells) {
        const int state = cell->Prepare();
        if (state < 0) {
            result = state;
        } else if (state == 0 && result >= 0) {
            result = 0;
        }
    }
    return result;
}

namespace {

// Content missing for a cell counts as empty text. The static gives the returned reference
// something that outlives the call; SelectionOf does the same for positions.
const CString& TextOf(size_t cell, const std::vector<CString>& texts) {
    static const CString empty;
    return cell < texts.size() ? texts[cell] : empty;
}

const std::vector<int>& SelectionOf(size_t cell, const std::vector<std::vector<int>>& selections) {
    static const std::vector<int> none;
    return cell < selections.size() ? selections[cell] : none;
}

}  // namespace

// The cell index must be in range, as it is not checked here; texts and selections may be shorter
// than the cells.
BOOL RunPromptCells::Accepts(size_t cell, const std::vector<CString>& texts,
                             const std::vector<std::vector<int>>& selections) const {
    const RunPromptCell& c = *m_cells[cell];
    return c.GetInput() == PromptCellInput::Edit ? c.AcceptsText(TextOf(cell, texts))
                                                 : c.AcceptsSelection(SelectionOf(cell, selections));
}

BOOL RunPromptCells::Commit(size_t cell, const std::vector<CString>& texts,
                            const std::vector<std::vector<int>>& selections) {
    RunPromptCell& c = *m_cells[cell];
    return c.GetInput() == PromptCellInput::Edit ? c.CommitText(TextOf(cell, texts))
                                                 : c.CommitSelection(SelectionOf(cell, selections));
}

int RunPromptCells::CommitAll(const std::vector<CString>& texts,
                              const std::vector<std::vector<int>>& selections) {
    // A separate pass: checking and writing in one loop would leave the earlier cells changed when
    // a later one refuses.
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (!Accepts(i, texts, selections)) return static_cast<int>(i);
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (!Commit(i, texts, selections)) return static_cast<int>(i);
    return -1;
}

CString RunPromptCells::RefusalText(size_t cell, const std::vector<CString>& texts) const {
    if (cell >= m_cells.size()) return CString();
    const RunPromptCell& c = *m_cells[cell];
    const AtPrompt* pPrompt = c.GetPrompt();
    if (pPrompt == nullptr) return CString();
    // An edit gives its own reason if there is one; otherwise, as for lists, the text asks for a
    // choice and names the prompt.
    if (c.GetInput() == PromptCellInput::Edit) {
        const CString why = PromptAnswerRefusal(*pPrompt, TextOf(cell, texts));
        if (!why.IsEmpty()) return why;
    }
    return CString(ZelInsertTexts(ZelGetString(IDS_PROMPT_CHOOSE_A_VALUE), pPrompt->GetName().GetString()).c_str());
}
