// The Styles dialog and the style editor on the toolkit. The dialog's
// commands are the model's; the windows only show the list, the buttons'
// states and the messages.
#include "dialogs/format/StylesDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/format/FormatSheet.h"
#include "dialogs/format/StylePreviewBox.h"
#include "dialogs/format/model/FormatSheetModel.h"
#include "layout/format/AtDataFormat.h"

namespace {

constexpr UINT kStylesTemplate = 311;
constexpr UINT kEditStyleTemplate = 312;
constexpr UINT kContentHelpId = 313;
constexpr UINT kStyleDataFormatHelpId = 505;
// Longest text, in characters, that a pattern box of the data-format page takes.
constexpr int kBoxTextLimit = 57;
// The parts a style can include, in the order of the Content tab's check boxes: index i goes with
// control id IDC_STYLE_INCLUDES_FONT + i, so index 2, the border, is 10406. Reordering this array
// means reordering the ids and the label texts in D_Content with it.
constexpr std::array<int, 4> kParts = {fmtdlg::kPageFont, fmtdlg::kPageDataFormat, fmtdlg::kPageBorder,
                                       fmtdlg::kPagePattern};

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }
wxString Wx(const CString& text) { return wxString::FromUTF8(text.GetString()); }
// The counterpart of Wx: a CString holds UTF-8 in this code, so both directions convert explicitly
// and do not depend on the system's code page.
CString Cs(const wxString& text) { return CString(text.utf8_str().data()); }

// The tabs from left to right. This order differs from kParts, so a tab is addressed by its page
// id and not by an index into either list.
std::vector<D_Tab::PageTab> StylePages() {
    return {{fmtdlg::kPageStyleContent, IDS_TAB_STYLE_CONTENT},
            {fmtdlg::kPageDataFormat, IDS_TAB_DATA_FORMAT},
            {fmtdlg::kPageFont, IDS_TAB_FONT},
            {fmtdlg::kPageBorder, IDS_TAB_BORDER},
            {fmtdlg::kPagePattern, IDS_TAB_PATTERN}};
}

}  // namespace

// ---- the Styles dialog

D_Style::D_Style(wxWindow* pParent, IWxModalRunner& runner, fmtdlg::StylesDialogModel& model,
                 const AtFont& defaultFont, std::vector<AtRepObj*> selection, IReportViewUndo* pUndo,
                 std::function<void()> applied)
    : CZelDialog(pParent, kStylesTemplate, Text(IDS_STYLES_TITLE)),
      m_runner(runner),
      m_model(model),
      m_defaultFont(defaultFont),
      m_selection(std::move(selection)),
      m_pUndo(pUndo),
      m_applied(std::move(applied)) {
    auto* pSizer = new wxBoxSizer(wxHORIZONTAL);
    auto* pLeft = new wxBoxSizer(wxVERTICAL);
    pLeft->Add(new wxStaticText(this, wxID_ANY, Text(IDS_STYLES_LIST_LABEL)), 0, wxBOTTOM, 4);
    // Long style names scroll sideways.
    m_pList = new CHBListBox(this, IDC_STYLES_LIST, wxDefaultPosition, wxSize(220, 220));
    pLeft->Add(m_pList, 1, wxEXPAND);
    pSizer->Add(pLeft, 1, wxEXPAND | wxALL, 8);
    auto* pButtons = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, UINT> buttons[] = {{IDC_STYLES_NEW, IDS_STYLES_NEW},       {IDC_STYLES_MODIFY, IDS_STYLES_MODIFY},
                                            {IDC_STYLES_DELETE, IDS_STYLES_DELETE}, {IDC_STYLES_APPLY, IDS_STYLES_APPLY},
                                            {IDC_STYLES_CLOSE, IDS_STYLES_CLOSE}};
    for (const auto& [nId, nText] : buttons) pButtons->Add(new wxButton(this, nId, Text(nText)), 0, wxEXPAND | wxBOTTOM, 4);
    m_pPreview = new StylePreviewBox(this, IDC_STYLE_PREVIEW, wxDefaultPosition, wxSize(140, 60));
    pButtons->Add(m_pPreview, 0, wxEXPAND | wxTOP, 8);
    pSizer->Add(pButtons, 0, wxALL, 8);
    SetSizerAndFit(pSizer);
    // Escape (and the window's close box) is Close: the dialog has no
    // Cancel, its changes are made as they are chosen.
    SetEscapeId(IDC_STYLES_CLOSE);

    // Button clicks travel up from the button to the dialog, so these handlers are bound on the
    // dialog by control id. The list's own events are bound on the list.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { New(); }, IDC_STYLES_NEW);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Modify(); }, IDC_STYLES_MODIFY);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Delete(); }, IDC_STYLES_DELETE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Apply(); }, IDC_STYLES_APPLY);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // EndModal is valid only inside a modal loop. When the dialog is shown without one, the
        // return code alone records the result.
        if (IsModal()) EndModal(wxID_OK);
        else SetReturnCode(wxID_OK);
    }, IDC_STYLES_CLOSE);
    // The model holds the selection that the commands work on, so it must learn the new index
    // before the button states are read from it.
    m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        m_model.Select(m_pList->GetSelection());
        UpdateButtons();
    });
    m_pList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { Modify(); });
    Refill();
}

// Rebuilds the list from the model after a command changed the styles. The selection also comes
// from the model, since the old list index may now stand for another entry or none; a negative
// index leaves nothing selected.
void D_Style::Refill() {
    m_pList->ResetContent();
    for (const CString& entry : m_model.Entries()) m_pList->AddString(Wx(entry));
    if (m_model.Selection() >= 0) m_pList->SetSelection(m_model.Selection());
    UpdateButtons();
}

// Must follow every change of the model's selection or entries: the three buttons and the preview
// show the model's state and are not updated anywhere else.
void D_Style::UpdateButtons() {
    FindWindow(IDC_STYLES_APPLY)->Enable(m_model.CanApply());
    FindWindow(IDC_STYLES_MODIFY)->Enable(m_model.CanModify());
    FindWindow(IDC_STYLES_DELETE)->Enable(m_model.CanDelete());
    m_pPreview->ShowStyle(m_model.Current());
}

// Runs the style editor on the given style; New and Modify hand this to the model as a callback.
// The result is true only for wxID_OK, which D_EditStyle returns only once its model has accepted
// the name. The editor model is declared before the dialog because the dialog keeps a reference to
// it.
bool D_Style::Edit(ZVStyle& style) {
    fmtdlg::EditStyleModel editor(style, m_model.Styles());
    D_EditStyle dialog(this, editor);
    return RunTabDialog(dialog, m_runner, "edit-style") == wxID_OK;
}

// An empty text means that there was no error, so callers can pass their error string on without
// testing it.
void D_Style::ShowProfileError(const CString& error) const {
    if (!error.IsEmpty()) ZelMessageBoxText(error.GetString(), MB_ICONEXCLAMATION);
}

// The model calls back into Edit for the new style. The list is refilled before an error is shown,
// so it already has the new state behind the message box. The error is looked at whatever the
// model returned, because the two results are separate.
void D_Style::New() {
    CString error;
    if (m_model.New(m_defaultFont, [this](ZVStyle& style) { return Edit(style); }, &error)) Refill();
    ShowProfileError(error);
}

// Also reached by a double click in the list, which does not pass through the Modify button and
// its enabled state.
void D_Style::Modify() {
    CString error;
    if (m_model.Modify([this](ZVStyle& style) { return Edit(style); }, &error)) Refill();
    ShowProfileError(error);
}

void D_Style::Delete() {
    m_model.Delete();
    Refill();
}

// Applies to the objects selected when the dialog was opened and leaves the dialog open. The
// callback is tested first because calling an empty std::function throws.
void D_Style::Apply() {
    m_model.Apply(m_selection, m_pUndo);
    if (m_applied) m_applied();
}

// ---- the style editor

D_EditStyle::D_EditStyle(wxWindow* pParent, fmtdlg::EditStyleModel& model)
    : D_Tab(pParent, kEditStyleTemplate, Text(IDS_EDIT_STYLE_TITLE), StylePages(), fmtdlg::kStyleEditorStartPage,
            nullptr, wxSize(380, 180), 28),
      m_model(model) {
    SetHelpPage("styles");
    const wxPoint below = BelowFrame();
    new wxStaticText(this, wxID_ANY, Text(IDS_EDIT_STYLE_NAME_LABEL), wxPoint(below.x, below.y + 6));
    m_pName = new wxTextCtrl(this, IDC_STYLE_NAME, Wx(model.name), wxPoint(below.x + 60, below.y), wxSize(220, -1));
    m_pPreview = new StylePreviewBox(this, IDC_STYLE_PREVIEW, wxPoint(below.x + 290, below.y - 2), wxSize(90, 26));
    // Every keystroke goes into the model, so OK is enabled or disabled while the user types and
    // OnOK finds the current name there.
    m_pName->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        m_model.name = Cs(m_pName->GetValue());
        UpdateOkState();
    });
    // The tabs get their states before the pages start. StartPages belongs here and not in the
    // base constructor: CreatePage is virtual and reads m_model, and neither the override nor that
    // reference is in place while D_Tab is being constructed.
    for (int nPart : kParts) EnableTab(nPart, model.IsTabEnabled(nPart));
    StartPages();
    UpdateOkState();
}

// Brings tabs, OK button and preview in line with the model. It runs after each change of the name
// or of an include switch, and needs m_pPreview to exist, so the constructor calls it last.
void D_EditStyle::UpdateOkState() {
    for (int nPart : kParts) EnableTab(nPart, m_model.IsTabEnabled(nPart));
    if (wxWindow* pOk = FindWindow(wxID_OK)) pOk->Enable(m_model.CanOK());
    fmtdlg::StylePreview& preview = m_pPreview->Preview();
    // ShowStyle only queues a repaint. The part switches set after it are therefore in place by
    // the time the box is painted.
    m_pPreview->ShowStyle(&m_model.Style());
    preview.ShowFontPart(m_model.Includes(fmtdlg::kPageFont));
    preview.ShowBorderPart(m_model.Includes(fmtdlg::kPageBorder));
    preview.ShowPatternPart(m_model.Includes(fmtdlg::kPagePattern));
}

// The border and pattern pages get the objects inside the model's style, while the font page gets
// the model's separate font member. An id without a page gives null.
D_Sub* D_EditStyle::CreatePage(int nPageId) {
    ZVStyle& style = m_model.Style();
    switch (nPageId) {
    case fmtdlg::kPageStyleContent: return new D_Content(*this);
    case fmtdlg::kPageDataFormat: return new D_StyleDataFormat(*this);
    case fmtdlg::kPageFont: return new D_Font(*this, m_model.font);
    case fmtdlg::kPageBorder: return new CBordersDialog(*this, style.GetBorder());
    case fmtdlg::kPagePattern: return new D_Pattrn(*this, style.GetPattern());
    default: return nullptr;
    }
}

// The current page is asked first, and if it refuses, the name is not checked at all. A name that
// is taken or cannot be stored is reported, and the dialog stays open with the name selected,
// ready to be typed over.
void D_EditStyle::OnOK() {
    if (!Tabs().CurrentPageAccepts()) return;
    switch (m_model.Accept()) {
    case fmtdlg::StyleNameCheck::Accepted: EndWith(wxID_OK); return;
    case fmtdlg::StyleNameCheck::Taken:
        ZelMessageBoxById(IDS_STYLE_NAME_TAKEN, MB_ICONEXCLAMATION, m_model.name.GetString());
        break;
    case fmtdlg::StyleNameCheck::NotStorable:
        ZelMessageBoxById(IDS_STYLE_NAME_NOT_STORABLE, MB_ICONEXCLAMATION, m_model.name.GetString());
        break;
    }
    m_pName->SetFocus();
    m_pName->SelectAll();
}

// ---- the Content tab

D_Content::D_Content(D_EditStyle& host) : D_Sub(host, fmtdlg::kPageStyleContent, kContentHelpId) {
    // Same order as kParts: texts[i] labels the switch for kParts[i].
    const UINT texts[] = {IDS_STYLE_INCLUDES_FONT, IDS_STYLE_INCLUDES_FORMATS, IDS_STYLE_INCLUDES_BORDER,
                          IDS_STYLE_INCLUDES_PATTERN};
    for (size_t i = 0; i < kParts.size(); ++i) {
        auto* pBox = new wxCheckBox(this, IDC_STYLE_INCLUDES_FONT + static_cast<int>(i), Text(texts[i]),
                                    wxPoint(16, 12 + static_cast<int>(i) * 28));
        pBox->SetValue(host.Model().Includes(kParts[i]));
        const int nPart = kParts[i];
        // The part and the box are captured by value, as they are locals of the loop. The host is
        // captured by reference, which refers to the dialog itself and so stays valid after this
        // constructor returns.
        pBox->Bind(wxEVT_CHECKBOX, [&host, nPart, pBox](wxCommandEvent&) {
            host.Model().SetIncludes(nPart, pBox->GetValue());
            host.UpdateOkState();
        });
        m_boxes[i] = pBox;
    }
}

// ---- the style's data formats

D_StyleDataFormat::D_StyleDataFormat(D_EditStyle& host)
    : D_Sub(host, fmtdlg::kPageDataFormat, kStyleDataFormatHelpId), m_editor(host) {
    m_pTypes = new wxListBox(this, IDC_STYLE_DATA_TYPES, wxPoint(10, 8), wxSize(120, 150));
    // One string holds all type names, separated by tabs; the '\0' turns wxSplit's escape
    // character off. The position in the list is used as the format kind, so the names must stand
    // in the order of the kinds.
    for (const wxString& type : wxSplit(Text(IDS_STYLE_DATA_TYPES), '\t', '\0')) m_pTypes->Append(type);
    // All four boxes are created once, and ChooseType shows as many as the chosen kind needs.
    // Picking an entry and typing both end in BoxChanged.
    for (int nBox = 0; nBox < 4; ++nBox) {
        auto* pBox = new wxComboBox(this, IDC_STYLE_FIRST_BOX + nBox, wxString(), wxPoint(140, 8 + nBox * 36),
                                    wxSize(220, -1));
        pBox->SetMaxLength(kBoxTextLimit);
        pBox->Bind(wxEVT_COMBOBOX, [this, nBox, pBox](wxCommandEvent&) { BoxChanged(nBox, pBox->GetStringSelection()); });
        pBox->Bind(wxEVT_TEXT, [this, nBox, pBox](wxCommandEvent&) { BoxChanged(nBox, pBox->GetValue()); });
        m_boxes[static_cast<size_t>(nBox)] = pBox;
    }
    m_pTypes->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ChooseType(m_pTypes->GetSelection()); });
    ChooseType(FORMAT_KIND_NUMBER);
}

// Loads the boxes with the style's pattern for one type. An index out of range, such as the -1 of
// a list without selection, changes nothing. Replacing the old state loses no valid edit, since
// BoxChanged has already stored each pattern that can be kept.
void D_StyleDataFormat::ChooseType(int nType) {
    if (nType < 0 || nType >= STYLE_FORMAT_COUNT) return;
    m_pTypes->SetSelection(nType);
    m_pState = std::make_unique<fmtdlg::DataFormatPageState>(
        nType, m_editor.Model().Style().GetFormat(nType).GetPatternText(FALSE));
    // While this is set, BoxChanged ignores events, so filling the boxes is not taken for the
    // user's input.
    m_bShowing = true;
    for (int nBox = 0; nBox < 4; ++nBox) {
        wxComboBox* pBox = m_boxes[static_cast<size_t>(nBox)];
        // With a box count of 2, boxes 0 and 1 are shown and filled, while 2 and 3 are hidden and
        // left empty.
        pBox->Show(nBox < m_pState->BoxCount());
        pBox->Clear();
        if (nBox >= m_pState->BoxCount()) continue;
        for (const CString& pattern : m_pState->BoxPatterns(nBox)) pBox->Append(Wx(pattern));
        pBox->ChangeValue(Wx(m_pState->BoxText(nBox)));
    }
    m_bShowing = false;
    // Called only after the flag is cleared: ShowState sets and clears the same flag, which does
    // not nest, so a call inside the guarded stretch would end the guard early.
    ShowState();
}

// Takes the user's text into the page state. A half-typed pattern stays in that state only, and
// the style keeps the last one that could be stored.
void D_StyleDataFormat::BoxChanged(int nBox, const wxString& text) {
    if (m_bShowing || m_pState == nullptr) return;
    m_pState->SetBoxText(nBox, Cs(text));
    // Only a pattern that can be kept reaches the style.
    if (m_pState->IsOkEnabled()) m_editor.Model().SetDataFormat(m_pState->Kind(), m_pState->StoredPattern());
    ShowState();
}

// Enables the boxes after the first as the current texts allow, and empties a box that becomes
// disabled. Box 0 is left alone. The flag keeps these changes from coming back through BoxChanged.
void D_StyleDataFormat::ShowState() {
    m_bShowing = true;
    for (int nBox = 1; nBox < m_pState->BoxCount(); ++nBox) {
        wxComboBox* pBox = m_boxes[static_cast<size_t>(nBox)];
        const bool bEnabled = m_pState->IsBoxEnabled(nBox);
        if (!bEnabled && !pBox->GetValue().empty()) pBox->ChangeValue(wxString());
        pBox->Enable(bEnabled);
    }
    m_bShowing = false;
}

bool RunStylesDialog(wxWindow* pParent, IWxModalRunner& runner, StyleList& styles,
                     const std::vector<AtRepObj*>& selection, IReportViewUndo* pUndo, const AtFont& defaultFont,
                     const std::function<void()>& applied) {
    // The model outlives the dialog, which holds a reference to it. The runner's result is not
    // used: changes are made as they are chosen, so the model alone knows whether there were any.
    fmtdlg::StylesDialogModel model(styles, !selection.empty());
    D_Style dialog(pParent, runner, model, defaultFont, selection, pUndo, applied);
    runner.Run(dialog, "styles");
    return model.StylesChanged();
}
