/*
 * Works out list-box positions and selections from plain numbers and entry vectors, keeping no
 * state between calls. A drop is meant to go through two steps: ListDropGapAt turns the point into
 * a gap index, and ListMoveSelected or ListCopyFromSource takes such an index, reading -1 as the
 * end of the list.
 */
#include "controls/model/ListEntries.h"

#include <filesystem>

#include "CString.h"

int ListEntryUnderPoint(int y, int entryHeight, int topIndex) {
    if (entryHeight <= 0) return -1;
    const int row = y / entryHeight;
    // Integer division rounds toward zero, so y = -5 with height 20 gives row 0; the test on y
    // itself keeps such a point from counting as the first row.
    return y < 0 || row < 0 ? -1 : row + topIndex;
}

ListDropGap ListDropGapAt(int y, int entryHeight, int topIndex, int count) {
    ListDropGap gap;
    if (entryHeight <= 0) return gap;
    // Adding half a height rounds to the nearest gap. With height 20, top index 2 and y = 33, i is
    // 43 / 20 + 2 = 4 while the entry under the point is 3, so after is true.
    const int i = (y + entryHeight / 2) / entryHeight + topIndex;
    if (i >= count) return gap;
    gap.index = i;
    gap.after = i != ListEntryUnderPoint(y, entryHeight, topIndex);
    return gap;
}

void ListMoveSelected(std::vector<ListEntry>& entries, int index) {
    std::vector<ListEntry> moved;
    std::vector<ListEntry> rest;
    int insertAt = 0;
    const int count = static_cast<int>(entries.size());
    const int gap = index < 0 || index > count ? count : index;
    for (int i = 0; i < count; ++i) {
        if (entries[i].selected) {
            moved.push_back(entries[i]);
        } else {
            rest.push_back(entries[i]);
            // The gap counts positions in the old list, so only unselected entries before it
            // count. For A, B*, C, D* and gap 3, rest is A, C and insertAt 2, giving A, C, B, D.
            if (i < gap) ++insertAt;
        }
    }
    rest.insert(rest.begin() + insertAt, moved.begin(), moved.end());
    entries = std::move(rest);
}

void ListCopyFromSource(std::vector<ListEntry>& target, const std::vector<ListEntry>& source, int index,
                        bool duplicatesAllowed) {
    for (ListEntry& entry : target) entry.selected = false;
    const int count = static_cast<int>(target.size());
    int at = index < 0 || index > count ? count : index;
    // Walked from the last to the first, each inserted before the one
    // inserted last, so the copies keep their order.
    for (auto it = source.rbegin(); it != source.rend(); ++it) {
        if (!it->selected) continue;
        if (!duplicatesAllowed) {
            bool present = false;
            // The target already holds the copies made so far, so of equal selected texts in the
            // source the last one is kept.
            for (const ListEntry& entry : target) present = present || entry.text == it->text;
            if (present) continue;
        }
        ListEntry copy = *it;
        copy.selected = true;
        target.insert(target.begin() + at, copy);
    }
}

int ComboStepSelection(int selection, int count, bool up) {
    if (up) return selection > 0 ? selection - 1 : -1;
    return selection < count - 1 ? selection + 1 : -1;
}

int ListSingleSelection(const std::vector<bool>& selected) {
    int found = -1;
    for (size_t i = 0; i < selected.size(); ++i) {
        if (!selected[i]) continue;
        if (found != -1) return -2;
        found = static_cast<int>(i);
    }
    return found;
}

bool TemplateMayBeDeleted(const std::string& templatePath, const std::string& reservedName, bool ownFolderPage) {
    const CString name = std::filesystem::path(templatePath).stem().string().c_str();
    return !(ownFolderPage && name.CompareNoCase(reservedName.c_str()) == 0);
}
