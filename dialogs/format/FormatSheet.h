// The Format sheet on the toolkit: the tabbed dialog over the Format
// sheet's model (dialogs/format/model/FormatSheetModel.h) with its
// data-format, font, border and fill-pattern pages, and for list frames the
// list sheet with its grid page. Tabs the selection does not offer are
// disabled. Below the pages a preview (control 10416) shows what the
// working formats look like and follows every edit of a page before OK; the
// list sheet's preview is a small list with the grid lines switched on.
// The font, pattern and border pages also stand alone in dialogs of their
// own (RunFontDialog, RunPatternDialog, RunBorderDialog), for the defaults
// of the preferences. Run by the names "format-sheet", "font-dialog",
// "pattern-dialog" and "border-dialog".
#pragma once

#include "controls/BorderSamples.h"
#include "dialogs/format/TabDialog.h"
#include "dialogs/format/model/DataFormatPage.h"
#include "dialogs/format/model/FontPage.h"
#include "dialogs/format/model/FormatPreview.h"
#include "dialogs/format/model/FormatSheetModel.h"
#include "dialogs/format/model/GridPage.h"
#include "dialogs/format/model/PatternBorderPages.h"

#include <array>

class CheckBoxBitmap;
class CColourNameComboBox;
class CFaceComboBox;
class CSizeComboBox;
class CStyleComboBox;
class CLineStyleComboBox;
class FormatPreviewBox;
class CPattrnComboBox;
class IWxModalRunner;
class wxCheckBox;
class wxComboBox;
class wxStaticText;

// Control ids of the pages.
constexpr int IDC_PATTERN_PICKER = 11097;
constexpr int IDC_PATTERN_FOREGROUND = 11098;
constexpr int IDC_PATTERN_BACKGROUND = 11099;
constexpr int IDC_BORDER_COLOUR = 11093;
constexpr int IDC_BORDER_LINE_STYLE = 11092;
constexpr int IDC_BORDER_FIRST_SIDE = 11100;  // 11100 to 11103: top, right, bottom, left
constexpr int IDC_BORDER_NONE = 11095;
constexpr int IDC_BORDER_ALL = 11096;
constexpr int IDC_BORDER_SAMPLE = 11094;

constexpr int IDC_FONT_FACE = 10408;
constexpr int IDC_FONT_STYLE = 10409;
constexpr int IDC_FONT_SIZE = 10410;
constexpr int IDC_FONT_STRIKEOUT = 10411;
constexpr int IDC_FONT_UNDERLINE = 10412;
constexpr int IDC_FONT_COLOUR = 10413;
constexpr int IDC_DATAFMT_FIRST_BOX = 11081;  // 11081 to 11084

constexpr int IDC_GRID_COLOUR = 10390;
constexpr int IDC_GRID_LINE_STYLE = 10389;
constexpr int IDC_GRID_FIRST_SWITCH = 10391;  // 10391 to 10394
constexpr int IDC_FORMAT_PREVIEW = 10416;
constexpr int IDC_FONT_PREVIEW = 10403;

class D_Format : public D_Tab {
public:
    // nFirstPage 0 for the page shown last.
    D_Format(wxWindow* pParent, fmtdlg::FormatSheetModel& sheet, int nFirstPage);
    // The preview the pages share.
    FormatPreviewBox* PreviewBox() const { return m_pPreview; }

protected:
    // The list sheet's: its own pages, template and remembered page.
    D_Format(wxWindow* pParent, fmtdlg::FormatSheetModel& sheet, int nFirstPage, std::vector<PageTab> pages,
             UINT nTemplateId, int* pLastPageStore);
    D_Sub* CreatePage(int nPageId) override;
    // The tabs the selection offers, the preview, then the first page; run
    // by the most derived constructor, whose pages are then the ones made.
    void Begin();
    virtual fmtdlg::FormatPreview MakePreview() const;
    fmtdlg::FormatSheetModel& m_sheet;
    FormatPreviewBox* m_pPreview = nullptr;
};

// The Format sheet of list frames, with the grid page.
class D_ListFormat : public D_Format {
public:
    D_ListFormat(wxWindow* pParent, fmtdlg::FormatSheetModel& sheet, int nFirstPage);

protected:
    D_Sub* CreatePage(int nPageId) override;
    fmtdlg::FormatPreview MakePreview() const override;
};

class D_Grid : public D_Sub {
public:
    D_Grid(CZelDialog& owner, fmtdlg::GridSettings& grid, FormatPreviewBox* pPreview = nullptr);
    bool CanAccept() override;

private:
    void ShowState();

    fmtdlg::GridSettings& m_caller;
    fmtdlg::GridPageState m_state;
    FormatPreviewBox* m_pPreview;
    CColourNameComboBox* m_pColour;
    CLineStyleComboBox* m_pLineStyle;
    std::array<CheckBoxBitmap*, 4> m_switches{};
};

// The font page edits the sheet's working font in place.
class D_Font : public D_Sub {
public:
    D_Font(CZelDialog& owner, fmtdlg::WorkingFont& font, FormatPreviewBox* pPreview = nullptr);

private:
    void FillForFace();
    void ShowInPreview();

    fmtdlg::FontPageState m_state;
    FormatPreviewBox* m_pPreview;
    CFaceComboBox* m_pFace;
    CStyleComboBox* m_pStyle;
    CSizeComboBox* m_pSize;
    CColourNameComboBox* m_pColour;
    wxCheckBox* m_pStrikeOut;
    wxCheckBox* m_pUnderline;
};

// The data-format page hands the sheet the stored pattern at every edit
// that leaves a first section; it refuses to be left while OK is disabled.
class D_DataFormatDlg : public D_Sub {
public:
    D_DataFormatDlg(CZelDialog& owner, fmtdlg::FormatSheetModel& sheet, FormatPreviewBox* pPreview = nullptr);
    // Over one pattern of the format kind: rPattern takes every edit that
    // leaves a first section, rbChanged is set at every edit.
    D_DataFormatDlg(CZelDialog& owner, int nKind, CString& rPattern, bool& rbChanged, FormatPreviewBox* pPreview = nullptr);
    bool CanAccept() override;

private:
    void BoxChanged(int nBox, const wxString& text);
    void ShowState();

    CString& m_pattern;
    bool& m_bChanged;
    fmtdlg::DataFormatPageState m_state;
    FormatPreviewBox* m_pPreview;
    std::array<wxComboBox*, 4> m_boxes{};
    std::array<wxStaticText*, 4> m_labels{};
    // Set while the page shows the state, whose changes are no edits.
    bool m_bShowing = false;
};

class D_Pattrn : public D_Sub {
public:
    D_Pattrn(CZelDialog& owner, AtPattrn& pattern, FormatPreviewBox* pPreview = nullptr);
    bool CanAccept() override;

private:
    void ShowState();

    AtPattrn& m_caller;
    fmtdlg::PatternPageState m_state;
    FormatPreviewBox* m_pPreview;
    CPattrnComboBox* m_pPicker;
    CColourNameComboBox* m_pForeground;
    CColourNameComboBox* m_pBackground;
};

class CBordersDialog : public D_Sub {
public:
    CBordersDialog(CZelDialog& owner, AtBorder& border, FormatPreviewBox* pPreview = nullptr);
    bool CanAccept() override;

private:
    void ShowState();

    AtBorder& m_caller;
    fmtdlg::BorderPageState m_state;
    FormatPreviewBox* m_pPreview;
    CColourNameComboBox* m_pColour;
    CLineStyleComboBox* m_pLineStyle;
    std::array<wxCheckBox*, 4> m_sides{};
    // The sample of the border the page edits: a press on a side chooses it
    // as its box does.
    AtBorder m_shown;
    CBorderButton* m_pSample = nullptr;
};

// Opens the sheet; true when OK wrote the formats (after one undo step).
bool RunFormatSheet(wxWindow* pParent, fmtdlg::FormatSheetModel& sheet, int nFirstPage, IReportViewUndo* pUndo,
                    IWxModalRunner& runner);

// The pages alone, centred on the screen: OK writes the font (a logical
// font, its size in points and its colour), the pattern or the border back
// and answers true; Cancel leaves them as they were.
bool RunFontDialog(wxWindow* pParent, IWxModalRunner& runner, LOGFONT& font, WORD& nPointSize, COLORREF& colour);
bool RunPatternDialog(wxWindow* pParent, IWxModalRunner& runner, AtPattrn& pattern);
bool RunBorderDialog(wxWindow* pParent, IWxModalRunner& runner, AtBorder& border);
// The data-format page alone over one value's display pattern of the
// format kind (DataTypeToFormatType); OK writes the pattern back, in its
// stored form. Run by the name "value-format-dialog".
bool RunValueFormatDialog(wxWindow* pParent, IWxModalRunner& runner, int nKind, CString& pattern);
