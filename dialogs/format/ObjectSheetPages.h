// The pages of the object property sheet: alignment (10014), size (10015),
// page events (10016) and the column title (11490). Each shows the sheet's model and hands its values
// back in CanAccept.
#pragma once

#include "dialogs/format/TabDialog.h"
#include "dialogs/format/model/AlignModel.h"
#include "dialogs/format/model/PageEventModel.h"
#include "dialogs/format/model/SizeModel.h"

#include <array>
#include <memory>
#include <vector>

class CNumEdit;
class FormatArrowMarks;
class FormatDropCombo;
class wxCheckBox;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

namespace fmtdlg {
class ObjectSheetModel;
}

// Control ids of the pages: the drop-downs' edits, their drop buttons and
// their lists.
constexpr int IDC_ALIGN_HORZ = 10033;
constexpr int IDC_ALIGN_HORZ_LIST = 10034;
constexpr int IDC_ALIGN_HORZ_BUTTON = 10035;
constexpr int IDC_ALIGN_VERT = 10053;
constexpr int IDC_ALIGN_VERT_LIST = 10054;
constexpr int IDC_ALIGN_VERT_BUTTON = 10055;
constexpr int IDC_ALIGN_HORZ_RELATIVE = 10042;
constexpr int IDC_ALIGN_HORZ_RELATIVE_LIST = 10043;
constexpr int IDC_ALIGN_HORZ_RELATIVE_BUTTON = 10044;
constexpr int IDC_ALIGN_VERT_RELATIVE = 10062;
constexpr int IDC_ALIGN_VERT_RELATIVE_LIST = 10063;
constexpr int IDC_ALIGN_VERT_RELATIVE_BUTTON = 10064;
// The arrow marks' lines: across and down the alignment page, across and
// down the size page.
constexpr int IDC_ALIGN_HORZ_MARK_LEFT = 10047;
constexpr int IDC_ALIGN_HORZ_MARK_RIGHT = 10048;
constexpr int IDC_ALIGN_VERT_MARK_TOP = 10067;
constexpr int IDC_ALIGN_VERT_MARK_BOTTOM = 10068;
constexpr int IDC_SIZE_WIDTH_MARK_LEFT = 10102;
constexpr int IDC_SIZE_WIDTH_MARK_RIGHT = 10103;
constexpr int IDC_SIZE_HEIGHT_MARK_TOP = 10098;
constexpr int IDC_SIZE_HEIGHT_MARK_BOTTOM = 10099;
constexpr int IDC_SIZE_WIDTH_MODE = 10076;
constexpr int IDC_SIZE_WIDTH_MODE_LIST = 10077;
constexpr int IDC_SIZE_WIDTH_MODE_BUTTON = 10085;
constexpr int IDC_SIZE_HEIGHT_MODE = 10086;
constexpr int IDC_SIZE_HEIGHT_MODE_LIST = 10087;
constexpr int IDC_SIZE_HEIGHT_MODE_BUTTON = 10095;
constexpr int IDC_SIZE_WIDTH = 10079;
constexpr int IDC_SIZE_WIDTH_VALUES = 10081;
constexpr int IDC_SIZE_WIDTH_VALUES_BUTTON = 10078;
// The height's edit: of the value drop-down when the selection offers
// values, else a plain number edit.
constexpr int IDC_SIZE_HEIGHT_COMBO = 10089;
constexpr int IDC_SIZE_HEIGHT = 10115;
constexpr int IDC_SIZE_HEIGHT_VALUES = 10091;
constexpr int IDC_SIZE_HEIGHT_VALUES_BUTTON = 10088;
constexpr int IDC_SIZE_SPACING = 10080;
constexpr int IDC_SIZE_PICTURE_MODE = 10117;
constexpr int IDC_SIZE_PICTURE_OPTION = 10118;
// A box's id is this value plus word * 3 + box: word 1, box 2 gives 10124 + 5 = 10129. The page
// makes the boxes in a loop, so the six ids must stay contiguous.
constexpr int IDC_PAGE_EVENT_FIRST_BOX = 10124;  // 10124 to 10129
// Counted the same way, row * 3 + column, over nine contiguous ids: row 1, column 2 is 10135.
constexpr int IDC_PAGE_EVENT_FIRST_CELL = 10130;  // 10130 to 10138
constexpr int IDC_PAGE_EVENT_REPEAT = 11228;
constexpr int IDC_COLUMN_TITLE = 11492;
constexpr int IDC_COLUMN_TITLE_FROM_COLUMNS = 11493;

// The alignment words are held by value beside a reference to the sheet's model, so the page has
// its own set to work on until it hands them back.
class D_Align : public D_Sub {
public:
    D_Align(D_Tab& host, fmtdlg::ObjectSheetModel& sheet);
    // The drop-downs and marks are only forward-declared here, and unique_ptr needs the complete
    // type to delete them. The destructor must therefore be defined in a source file that includes
    // their headers; an inline default here would not compile.
    ~D_Align() override;
    bool CanAccept() override;

private:
    void ShowState();

    fmtdlg::ObjectSheetModel& m_sheet;
    fmtdlg::AlignWords m_words;
    std::vector<fmtdlg::AlignEntry> m_horz, m_vert, m_horzRelative, m_vertRelative;
    std::unique_ptr<FormatDropCombo> m_pHorz;
    std::unique_ptr<FormatDropCombo> m_pVert;
    std::unique_ptr<FormatDropCombo> m_pHorzRelative;
    std::unique_ptr<FormatDropCombo> m_pVertRelative;
    std::unique_ptr<FormatArrowMarks> m_pMarks;
    wxStaticText* m_pHorzRelativeLabel;
    wxStaticText* m_pVertRelativeLabel;
};

// Choices and typed values gather in m_state, and CanAccept writes them to the sheet. The
// drop-downs report a row index, the entry vectors turn it into a word, and ShowState adapts the
// controls to the result.
class D_Size : public D_Sub {
public:
    D_Size(D_Tab& host, fmtdlg::ObjectSheetModel& sheet);
    ~D_Size() override;
    bool CanAccept() override;

private:
    void ShowState();

    fmtdlg::ObjectSheetModel& m_sheet;
    // Lengths in here are in the unit shown to the user and must pass through ToLayout before they
    // are used for measuring.
    fmtdlg::SizePageState m_state;
    // A row in a drop-down is an index into its vector. The vectors are filled once in the
    // constructor and must not be reordered or resized afterwards, or a selected row would name
    // the wrong entry.
    std::vector<fmtdlg::SizeEntry> m_widthModes, m_heightModes, m_widthValues, m_heightValues;
    std::unique_ptr<FormatDropCombo> m_pWidthMode;
    std::unique_ptr<FormatDropCombo> m_pHeightMode;
    std::unique_ptr<FormatDropCombo> m_pWidthValues;
    std::unique_ptr<FormatDropCombo> m_pHeightValues;  // none without values to offer
    std::unique_ptr<FormatArrowMarks> m_pMarks;
    // The raw pointers from here on are child windows of the page. wxWidgets destroys them with
    // their parent, so they must not be deleted by hand.
    CNumEdit* m_pWidth;
    CNumEdit* m_pHeight;
    wxStaticText* m_pWidthUnit;
    wxStaticText* m_pHeightUnit;
    CNumEdit* m_pSpacing;
    wxStaticText* m_pSpacingLabel;
    wxCheckBox* m_pPictureMode;
    wxCheckBox* m_pPictureOption;
};

// The controls mirror m_state: a click changes the state first and ShowState then sets the
// controls from it, so the rules that link boxes and cells stay in PageEventState.
class D_PageEvent : public D_Sub {
public:
    D_PageEvent(D_Tab& host, fmtdlg::ObjectSheetModel& sheet);
    bool CanAccept() override;

private:
    void ShowState();

    fmtdlg::ObjectSheetModel& m_sheet;
    fmtdlg::PageEventState m_state;
    // Indexed by word * 3 + box: 0 to 2 are the boxes under the down label, 3 to 5 those under the
    // across label.
    std::array<wxCheckBox*, 6> m_boxes{};
    // Indexed by row * 3 + column, so cell 5 is row 1, column 2.
    std::array<wxWindow*, 9> m_cells{};
    wxCheckBox* m_pRepeat;
};

// Unlike the size and page-event pages it keeps no separate state object, just the sheet and its
// two controls.
class D_ColumnTitleTab : public D_Sub {
public:
    D_ColumnTitleTab(D_Tab& host, fmtdlg::ObjectSheetModel& sheet);
    bool CanAccept() override;

private:
    fmtdlg::ObjectSheetModel& m_sheet;
    wxTextCtrl* m_pTitle;
    wxCheckBox* m_pFromColumns;
};
