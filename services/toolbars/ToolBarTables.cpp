/*
 * Fixed tables of button sizes, built-in bars and button images, with the lookups over them. A
 * command's position in the image table also determines the code under which a saved layout stores
 * it, so the table order is part of the file format. ButtonCode and CommandOfButtonCode translate
 * between the two, and the box and menu commands, which have no entry in the image table, get
 * codes of their own outside the image range.
 */
#include "services/toolbars/ToolBarTables.h"

#include <algorithm>

namespace toolbars {

namespace {

constexpr UINT S = kSeparatorId;

// New ids belong at the end, since one put in the middle would shift the saved codes of all that
// follow. The size must match the ids filled in, here 126 + 31 + 3 + 3 = 163: one too many does
// not compile, one too few leaves a 0 at the end.
constexpr std::array<UINT, 163> kImages = [] {
    std::array<UINT, 163> images{};
    constexpr UINT head[] = {
        41084, 57601, 41038, 57635, 57634, 57637, 41083, 57664, 57669, 41000, 41001, 41002, 41021, 41022, 41023,
        41009, 41042, 57666, 41011, 57602, 41024, 41071, 39990, 41055, 41025, 39992, 41040, 39984, 39988, 40011,
        41037, 41056, 41039, 41036, 39991, 41057, 41058, 41061, 39985, 41059, 39974, 41029, 59393, 57609, 57636,
        39980, 40015, 41007, 41030, 41031, 41004, 41063, 41065, 41066, 41067, 57643, 39981, 41068, 41012, 41013,
        57644, 41015, 41017, 41018, 41019, 41020, 41052, 40021, 40020, 40026, 40025, 40027, 41033, 41034, 41032,
        39983, 39986, 40002, 40000, 40005, 39987, 41027, 41028, 40028, 39971, 39967, 40023, 40024, 41069, 41082,
        41070, 41064, 41003, 40012, 39921, 41008, 41062, 39940, 41072, 39993, 40004, 41081, 41079, 41080, 41078,
        41077, 41076, 41075, 41074, 41073, 39932, 41005, 41035, 41026, 41006, 41010, 41041, 39950, 41043, 41044,
        41045, 41046, 40604, 41051, 40008, 41060};
    size_t n = 0;
    for (UINT id : head) images[n++] = id;
    for (UINT id = 40052; id <= 40082; ++id) images[n++] = id;
    images[n++] = 39979;
    images[n++] = 41047;
    images[n++] = 41050;
    // The query's access page and the report's macro and picture pages,
    // past the strip's first 160 (a saved layout's codes keep their
    // buttons).
    images[n++] = 39966;
    images[n++] = 40607;
    images[n++] = 40608;
    return images;
}();

// The small size has to stay first, because ToolBarSet::CurrentSize falls back to the front entry.
const std::array<ButtonSize, 2> kSizes = {{
    {33996, 16, 15, kSmallBitmap, 33997},
    {33995, 32, 24, kLargeBitmap, 33998},
}};

// Built on the first call and kept until the program ends, so the span from BuiltInBars stays
// valid. Separators around the boxes 119, 120 and 121 are spelled out because MakeBuiltInBar
// copies the list without going through InsertButton.
const std::vector<BuiltInBar>& Bars() {
    static const std::vector<BuiltInBar> bars = {
        {32777, kDockTop, 0x01, {41084, 57601, 57602, 41038, S, 41083, 57609, S, 57635, 57634, 57637, 57643, S, 40604,
                                 41042, 41030, 41036, S, 41063, 41061, 41062, S, 39974, S, 41033, 41034, S, 41072,
                                 41007, S, 57669, 296, 315}},
        {32778, kDockTop, 0x01, {119, S, 120, S, 121, S, 41000, 41001, 41002, S, 41021, 41022, 41023, S, 41040, 41024,
                                 41029, S, 41031, 41064, 41082, 41069}},
        {32779, kDockLeft, 0x41, {41013, 41015, 41018, 41017, 41019, 41020, S, 39932, 41006, 41071, 39921, S, 41081,
                                  41003, 41005, 41080, S, 40021, 40020}},
    };
    return bars;
}

// One index runs through this table and the next two, so all three must be changed together. The
// boxes stay in the first three places, which IsSeparatedBox relies on.
constexpr std::array<UINT, 5> kControls = {119, 120, 121, 296, 315};
// Pairwise with kControls.
constexpr std::array<UINT, 5> kVerticals = {41077, 41078, 41076, 41037, 41050};
// These codes must stay clear of 0, the separator, and of 4 to 499, which CommandOfButtonCode
// reads as images.
constexpr std::array<int, 5> kControlCodes = {1, 2, 3, 503, 504};

template <size_t N>
int IndexIn(const std::array<UINT, N>& table, UINT nCommand) {
    auto it = std::find(table.begin(), table.end(), nCommand);
    return it == table.end() ? -1 : static_cast<int>(it - table.begin());
}

}  // namespace

std::span<const ButtonSize> ButtonSizes() { return kSizes; }

const ButtonSize* FindButtonSize(UINT nBitmap) {
    for (const ButtonSize& size : kSizes)
        if (size.nBitmap == nBitmap) return &size;
    return nullptr;
}

std::span<const BuiltInBar> BuiltInBars() { return Bars(); }

std::span<const UINT> ImageTable() { return kImages; }

int FindImageIndex(UINT nCommand) { return IndexIn(kImages, nCommand); }

bool IsLaunchCommand(UINT nCommand) { return nCommand >= kFirstLaunchCommand && nCommand <= kLastLaunchCommand; }
bool IsControlCommand(UINT nCommand) { return IndexIn(kControls, nCommand) >= 0; }
bool IsVerticalAlternative(UINT nCommand) { return IndexIn(kVerticals, nCommand) >= 0; }
bool IsSeparatedBox(UINT nCommand) {
    // The first three controls are the boxes; the last two the menu buttons.
    const int i = IsControlCommand(nCommand) ? IndexIn(kControls, nCommand) : IndexIn(kVerticals, nCommand);
    // Either form of a box counts: 121 and 41076 are both at index 2 and pass, while 296 at index
    // 3 does not.
    return i >= 0 && i < 3;
}

// A command outside the table comes back unchanged, as it does from ControlCommandOf.
UINT VerticalAlternativeOf(UINT nControlCommand) {
    const int i = IndexIn(kControls, nControlCommand);
    return i < 0 ? nControlCommand : kVerticals[i];
}

UINT ControlCommandOf(UINT nVerticalAlternative) {
    const int i = IndexIn(kVerticals, nVerticalAlternative);
    return i < 0 ? nVerticalAlternative : kControls[i];
}

// Gives -1 for a command that cannot be stored, which DescribeBarListEntry leaves out. The
// controls are looked up in their own table first; by image they would all end as -1.
int ButtonCode(UINT nCommand) {
    if (nCommand == 0 || nCommand == kSeparatorId) return 0;
    const int control = IndexIn(kControls, nCommand);
    if (control >= 0) return kControlCodes[control];
    const int image = FindImageIndex(nCommand);
    // Image codes start at 4, after the separator and the three boxes: 57601 at index 1 gets code
    // 5.
    return image < 0 ? -1 : image + 4;
}

// A result of 0 means that the code names nothing; a separator comes back as kSeparatorId, so the
// two cannot be confused.
UINT CommandOfButtonCode(int nCode) {
    if (nCode == 0) return kSeparatorId;
    // The range has room for 496 images. With 163 in the table the last valid code is 166, and 167
    // gives 0.
    if (nCode >= 4 && nCode <= 499) {
        // Codes past the strip name no command.
        if (nCode - 4 >= static_cast<int>(kImages.size())) return 0;
        // 41037 is at index 30, so code 34 comes back as 296, which ButtonCode in turn stores as
        // 503.
        const UINT command = kImages[nCode - 4];
        // The filter menu button saves under its image's code.
        return command == 41037 ? 296 : command;
    }
    for (size_t i = 0; i < kControls.size(); ++i)
        if (kControlCodes[i] == nCode) return kControls[i];
    return 0;
}

}  // namespace toolbars
