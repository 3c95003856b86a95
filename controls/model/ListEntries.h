// The list-box rules of the dialog controls without a window: the entry
// under a point and the gap a drop falls into, moving the selected entries
// of a list to a gap and copying another list's selected entries there
// (drag-and-drop lists), a combo's step through its list with Up and Down,
// and the single selection of a list control.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ListEntry {
    std::string text;
    std::intptr_t data = 0;
    bool selected = false;
};

// y / entry height + top index; -1 above the first entry.
int ListEntryUnderPoint(int y, int entryHeight, int topIndex);

// The gap a drop at y falls into: index (-1 past the last entry) and after
// (the point lies in the lower half of the entry above the gap).
struct ListDropGap {
    int index = -1;
    bool after = true;
};
ListDropGap ListDropGapAt(int y, int entryHeight, int topIndex, int count);

// The selected entries end as one block at index (-1: the end), in their
// former order, still selected.
void ListMoveSelected(std::vector<ListEntry>& entries, int index);
// The target's selection is cleared; the source's selected entries are
// inserted at index (-1: the end) in their order and selected, skipping a
// text the target has already unless duplicates are allowed. The source
// keeps its entries.
void ListCopyFromSource(std::vector<ListEntry>& target, const std::vector<ListEntry>& source, int index,
                        bool duplicatesAllowed);

// Up or Down in a combo's edit: the new selection, or -1 when nothing moves
// (Up on the first entry or without a selection, Down on the last).
int ComboStepSelection(int selection, int count, bool up);

// The one selected item, -1 for none, -2 for several.
int ListSingleSelection(const std::vector<bool>& selected);

// A template of the File-New sheet may be deleted unless it is the reserved
// template (its file name without folder and extension, without regard to
// case) on the page of the sheet's own folder.
bool TemplateMayBeDeleted(const std::string& templatePath, const std::string& reservedName, bool ownFolderPage);
