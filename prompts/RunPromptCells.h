// The model of the run-time prompt dialog: one cell per prompt to ask, in
// the query's own prompt order first, with what each cell's label and
// input control show and how the control's content becomes the prompt's
// answer. The windowed dialog lays the cells out and reads its controls;
// everything it decides about prompts is here, headless.
#pragma once

#include <memory>
#include <vector>

#include "AtPromptHolder.h"
#include "CString.h"
#include "wintypes.h"

class AtPickListPrompt;
class IPromptQuery;

// The input control of a cell.
enum class PromptCellInput {
    Edit,      // a typed-in value
    ComboBox,  // a single choice from a pick list
    ListBox,   // several choices from a pick list
};

// One entry of a pick-list cell: the text shown and the index of its value
// in the pick list's values.
struct PromptCellEntry {
    CString text;
    int valueIndex = 0;
};

class RunPromptCell {
public:
    // The load state before the cell's pick list was loaded.
    static constexpr int kNotLoaded = 1;

    explicit RunPromptCell(const AtPromptHolder& prompt);

    AtPrompt* GetPrompt() const { return m_prompt.Get(); }
    PromptCellInput GetInput() const;

    // Loads the pick list's values the first time; later calls answer the
    // state of that load: 0 loaded, E_FAIL not. 0 for other prompts.
    int Prepare();

    // The label: the prompt's message (its name when it has none) with "&"
    // doubled (no mnemonic).
    CString GetLabelText() const;
    // A pick list's non-empty shown values in value order.
    std::vector<PromptCellEntry> GetEntries() const;
    // Positions among GetEntries() selected when the cell is shown.
    std::vector<int> GetInitialSelection() const;
    // The edit's text when shown: the answer, else the default; a number
    // shows the locale decimal separator.
    CString GetEditText() const;

    // Accepting the dialog. The text of an edit, or the positions among
    // GetEntries() selected in a combo box (at most one) or list box; TRUE
    // when the value is one of the prompt's data type and was written into
    // the prompt. A refused list box without selection wants the focus.
    BOOL CommitText(const CString& text);
    BOOL CommitSelection(const std::vector<int>& entryPositions);
    // Whether CommitText or CommitSelection would accept the content;
    // nothing is written into the prompt.
    BOOL AcceptsText(const CString& text) const;
    BOOL AcceptsSelection(const std::vector<int>& entryPositions) const;

private:
    AtPickListPrompt* PickList() const;
    // The entry position showing a value index; -1 when none does.
    int EntryOfValue(const std::vector<PromptCellEntry>& entries, UINT valueIndex) const;

    AtPromptHolder m_prompt;
    int m_loadState = kNotLoaded;
};

class RunPromptCells {
public:
    // The cells of the prompts to ask of the query: data sets get none; the
    // query drops the prompts it no longer uses; the cells follow the
    // query's prompt order, and prompts it did not list come last and join
    // its list.
    RunPromptCells(const AtPromptHolder::List& prompts, IPromptQuery& query);

    const std::vector<std::unique_ptr<RunPromptCell>>& GetCells() const { return m_cells; }

    // Negative: a cell could not load its values (neither show the dialog
    // nor apply answers); 0: a cell needs the user; 1: there is no cell.
    int PrepareCells();

    // Every cell's content is checked before any is written, so that a
    // refused dialog the user then cancels leaves every prompt as it was:
    // the index of the first cell that refuses (nothing written), or -1
    // when every cell accepted and wrote its answer. texts and selections
    // hold each cell's content by index (text for edits, positions
    // otherwise).
    int CommitAll(const std::vector<CString>& texts, const std::vector<std::vector<int>>& selections);
    // Why the cell refuses its content, for the message the dialog shows
    // (the answer and the form the prompt takes, or that a list wants a
    // choice).
    CString RefusalText(size_t cell, const std::vector<CString>& texts) const;

private:
    BOOL Accepts(size_t cell, const std::vector<CString>& texts, const std::vector<std::vector<int>>& selections) const;
    BOOL Commit(size_t cell, const std::vector<CString>& texts, const std::vector<std::vector<int>>& selections);

    std::vector<std::unique_ptr<RunPromptCell>> m_cells;
};
