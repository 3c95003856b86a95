/*
 * Picks a property sheet for the selected layout objects, runs it as a modal dialog and reports
 * whether the objects were written. Each sheet gathers the selection's settings into its fields
 * before it starts its pages, because CreatePage and the pages read them. The form and text pages
 * edit a state object and hand it back to the sheet's fields in CanAccept; the picture page
 * changes its state as the user works. ApplyObjectSpecific then writes the sheet's fields into the
 * selected objects. The pages hold references to their sheet, so the sheet must outlive them.
 */
#include "dialogs/format/ObjectKindSheets.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <vector>

#include "WxFileDialog.h"
#include "controls/DialogPictures.h"
#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "controls/DialogPictures.h"
#include "controls/BorderSamples.h"
#include "charts/AtGraph.h"
#include "controls/FolderPicker.h"
#include "dialogs/format/GraphSheet.h"
#include "dialogs/format/ListSheet.h"
#include "layout/model/AtRepBMP.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQueryMediator.h"

namespace {

constexpr UINT kFormSheetTemplate = 212;
constexpr UINT kTextSheetTemplate = 211;
constexpr UINT kFormHelpId = 256;
constexpr int kFormBoxSize = 18;

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }
wxString Wx(const CString& text) { return wxString::FromUTF8(text.GetString()); }

// The object sheet's tabs with the kind's page before the column title.
std::vector<D_Tab::PageTab> KindPages(int nPageId, UINT nCaption) {
    // The insert position is end() - 1, so ObjectPages() must return at least one tab and the
    // column title must stay last in it.
    std::vector<D_Tab::PageTab> pages = ObjectPages();
    pages.insert(pages.end() - 1, {nPageId, nCaption});
    return pages;
}

template <class T>
bool AllOf(const std::vector<AtRepObj*>& selection) {
    // all_of is true for an empty range, so without the empty test an empty selection would be
    // taken for text frames. With it, an empty selection falls through to the plain sheet. The
    // dynamic_cast also accepts classes derived from T.
    return !selection.empty() &&
           std::all_of(selection.begin(), selection.end(), [](AtRepObj* p) { return dynamic_cast<T*>(p) != nullptr; });
}

// A page header, footer or body frame of its report: repeated by the report.
bool IsReportPart(AtRepObj* pObject) {
    // A null report frame also gives null here, since dynamic_cast passes null through, and the
    // object then counts as no report part.
    auto* pReport = dynamic_cast<AtRepFr*>(pObject->GetReportFrame());
    if (pReport == nullptr) return false;
    return pObject == pReport->GetHeaderFrame() || pObject == pReport->GetFooterFrame() ||
           pObject == pReport->GetBodyFrame();
}

int TypedCount(const wxTextCtrl& edit) {
    long n = 0;
    return edit.GetValue().Trim().Trim(false).ToLong(&n) ? static_cast<int>(std::clamp<long>(n, -1000, 1000)) : 0;
}

}  // namespace

// ---- the form sheet

D_ObjForm::D_ObjForm(wxWindow* pParent, fmtdlg::ObjectSheetModel& sheet, int nFirstPage)
    : D_Object(pParent, sheet, nFirstPage, KindPages(fmtdlg::kPageObjectKind, IDS_TAB_FORM_REPEAT), kFormSheetTemplate) {
    // The sheet shows the settings of the first form frame, though ApplyObjectSpecific writes them
    // to every form frame selected. The cast is not tested, so the selection must start with a
    // form frame; RunObjectSheetFor ensures this with AllOf.
    auto* pFirst = dynamic_cast<AtFormFr*>(sheet.Selection().front());
    m_fields.Gather(*pFirst);
    // One report part among the selected frames is enough to lock the grid for all of them, as the
    // page's settings go to the whole selection.
    m_bGridLocked = std::any_of(sheet.Selection().begin(), sheet.Selection().end(), IsReportPart);
    // A form frame inside a list frame's band is formed by the list (a
    // column object, directly in the list frame, is not).
    AtFrame* pBand = pFirst->GetParent();
    // The test looks at the grandparent. With list frame > band > form the grandparent is the
    // list, so the page is refused; with list frame > form the parent is the list itself, and the
    // page is allowed unless that list's own parent is a list frame. A missing parent or
    // grandparent allows it.
    m_bFormPageAllowed = pBand == nullptr || pBand->GetParent() == nullptr || !pBand->GetParent()->IsListFrame();
    Begin();
    EnableTab(fmtdlg::kPageObjectKind, m_bFormPageAllowed);
    StartPages();
}

// The page's wish is combined with the sheet model's own rule, so the form page can switch the
// event tab off but cannot switch it on against the model.
void D_ObjForm::EnablePageEventTab(bool bEnabled) { EnableTab(fmtdlg::kPageEvent, bEnabled && Sheet().IsPageEventTabEnabled()); }

// The repeat page is made under the same condition that enables its tab. If it is not allowed, the
// id goes on to the base class like the ids of the common pages.
D_Sub* D_ObjForm::CreatePage(int nPageId) {
    if (nPageId == fmtdlg::kPageObjectKind && m_bFormPageAllowed) return new D_Form(*this);
    return D_Object::CreatePage(nPageId);
}

// The same fields go into each selected form frame in turn, so frames that differed before end up
// with the same repeat settings.
void D_ObjForm::ApplyObjectSpecific() {
    for (AtRepObj* pObject : Sheet().Selection())
        if (auto* pForm = dynamic_cast<AtFormFr*>(pObject)) m_fields.Apply(*pForm);
}

D_Form::D_Form(D_ObjForm& host)
    : D_Sub(host, fmtdlg::kPageObjectKind, kFormHelpId),
      m_form(host),
      m_state(host.Fields(), host.IsGridLocked(), [&] {
          // A frame of a report without a query has no column to group by.
          const ReportQueryMediator& mediator = host.Sheet().Selection().front()->GetOwnQueryMediator();
          if (mediator.GetQuery() == nullptr) return false;
          QMedList columns;
          mediator.GetColumns(columns);
          for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
              m_columns.push_back(*columns.MediatorAt(pos));
              columns.GetNext(pos);
          }
          return !m_columns.empty();
      }()) {
    // The captions carry ids of their own because ShowState finds them with FindWindow to grey
    // them together with the grid. Changing an id here means changing it there too.
    new wxStaticText(this, 10163, Text(IDS_FORM_ACROSS_LABEL), wxPoint(10, 12));
    m_pAcross = new wxTextCtrl(this, IDC_FORM_ACROSS, wxString(), wxPoint(110, 8), wxSize(40, -1), wxTE_RIGHT);
    new wxStaticText(this, 10164, Text(IDS_FORM_DOWN_LABEL), wxPoint(10, 44));
    m_pDown = new wxTextCtrl(this, IDC_FORM_DOWN, wxString(), wxPoint(110, 40), wxSize(40, -1), wxTE_RIGHT);
    // Two characters limit typing to values from -9 to 99; what the grid makes of them is left to
    // m_state.
    m_pAcross->SetMaxLength(2);
    m_pDown->SetMaxLength(2);
    new wxStaticText(this, 10165, Text(IDS_FORM_ORDER_LABEL), wxPoint(10, 76));
    // wxRB_GROUP opens a radio group that runs until the next button with that style. The two
    // order buttons thus form one group, and the first binding button below opens another.
    m_pAcrossFirst = new wxRadioButton(this, IDC_FORM_ACROSS_FIRST, Text(IDS_FORM_ACROSS_FIRST), wxPoint(10, 96),
                                       wxDefaultSize, wxRB_GROUP);
    m_pDownFirst = new wxRadioButton(this, IDC_FORM_DOWN_FIRST, Text(IDS_FORM_DOWN_FIRST), wxPoint(10, 120));
    // Sixteen boxes in four rows of four, numbered row by row. Box 6 is in column 2 of row 1, so
    // it stands at x = 170 + 2 * 18 = 206 and y = 8 + 1 * 18 = 26. Each box is 2 pixels smaller
    // than the step, which leaves the gap between them.
    for (int i = 0; i < 16; ++i) {
        const int nId = fmtdlg::kFirstPartitionBox + i;
        auto* pBox = new PartitionBox(this, nId, wxPoint(170 + (i % 4) * kFormBoxSize, 8 + (i / 4) * kFormBoxSize),
                                      wxSize(kFormBoxSize - 2, kFormBoxSize - 2));
        m_boxes[static_cast<size_t>(i)] = pBox;
    }
    // One handler serves the whole id range, so the sixteen box ids must stay consecutive.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { ClickBox(event.GetId()); }, fmtdlg::kFirstPartitionBox,
         fmtdlg::kFirstPartitionBox + 15);
    // The index i is at once the place in this array, the offset from IDC_FORM_ONCE and the value
    // cast to FormBinding. The three orders must agree; ShowState also relies on index 2 being the
    // by-column button.
    const UINT texts[] = {IDS_FORM_ONCE, IDS_FORM_EACH_ROW, IDS_FORM_BY_COLUMN};
    for (int i = 0; i < 3; ++i) {
        m_bindings[static_cast<size_t>(i)] = new wxRadioButton(this, IDC_FORM_ONCE + i, Text(texts[i]),
                                                               wxPoint(260, 8 + i * 24), wxDefaultSize,
                                                               i == 0 ? wxRB_GROUP : 0);
        const auto binding = static_cast<fmtdlg::FormBinding>(i);
        m_bindings[static_cast<size_t>(i)]->Bind(wxEVT_RADIOBUTTON, [this, binding](wxCommandEvent&) { ChooseBinding(binding); });
    }
    m_pColumn = new wxChoice(this, IDC_FORM_COLUMN, wxPoint(260, 80), wxSize(180, -1));
    for (const ReportQColMediator& column : m_columns) m_pColumn->Append(Wx(column.GetName()));
    // The first entry is preselected, and a bound column that is found in the list replaces it.
    // With an empty list the value stays -1 and nothing is selected. The match is by GetQCol, not
    // by the name shown.
    int nSelected = m_columns.empty() ? -1 : 0;
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (host.Fields().column.IsBound() && m_columns[i].GetQCol() == host.Fields().column.GetQCol()) nSelected = static_cast<int>(i);
    if (nSelected >= 0) m_pColumn->SetSelection(nSelected);
    // The counts are taken when the field loses the focus, not at each key, because ShowState
    // rewrites both fields and would disturb typing. Skip passes the event on, which the native
    // control needs for its own focus handling.
    m_pAcross->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        CountsTyped();
        event.Skip();
    });
    m_pDown->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        CountsTyped();
        event.Skip();
    });
    // ShowState enables or greys the order buttons but does not set which one is pressed, so the
    // starting choice is put on them once, just below.
    m_pAcrossFirst->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { m_state.SetDownFirst(false); });
    m_pDownFirst->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { m_state.SetDownFirst(true); });
    (m_state.DownFirst() ? m_pDownFirst : m_pAcrossFirst)->SetValue(true);
    // This must come last: ShowState uses the fields, boxes, buttons and column list without
    // testing for null.
    ShowState();
}

// Brings the controls in line with m_state after a change. ChangeValue and the radio buttons'
// SetValue send no events, so the handlers that call this method are not entered again from here.
void D_Form::ShowState() {
    m_pAcross->ChangeValue(Wx(fmtdlg::FormPageState::CountText(m_state.Across())));
    m_pDown->ChangeValue(Wx(fmtdlg::FormPageState::CountText(m_state.Down())));
    const bool bGrid = m_state.IsGridEnabled();
    for (int i = 0; i < 16; ++i) {
        PartitionBox* pBox = m_boxes[static_cast<size_t>(i)];
        pBox->SetPushed(m_state.IsBoxLit(fmtdlg::kFirstPartitionBox + i));
        pBox->Enable(bGrid);
    }
    for (wxWindow* pWindow : {static_cast<wxWindow*>(m_pAcross), static_cast<wxWindow*>(m_pDown),
                              static_cast<wxWindow*>(m_pAcrossFirst), static_cast<wxWindow*>(m_pDownFirst),
                              FindWindow(10163), FindWindow(10164), FindWindow(10165)})
        pWindow->Enable(bGrid);
    // The binding's value is used directly as an index, so it must lie in 0 to 2.
    m_bindings[static_cast<size_t>(m_state.Binding())]->SetValue(true);
    m_bindings[2]->Enable(m_state.IsByColumnEnabled());
    m_pColumn->Enable(m_state.IsColumnListEnabled());
    // The binding and the grid can affect a tab outside this page, so the sheet is told on each
    // refresh, including the one in the constructor.
    m_form.EnablePageEventTab(m_state.IsPageEventTabEnabled());
}

void D_Form::ClickBox(int nBoxId) {
    m_state.ClickBox(nBoxId);
    ShowState();
}

// Choosing by column with no entry selected takes the first one, so that CanAccept has a column to
// pass on.
void D_Form::ChooseBinding(fmtdlg::FormBinding binding) {
    m_state.ChooseBinding(binding);
    if (binding == fmtdlg::FormBinding::ByColumn && m_pColumn->GetSelection() < 0 && !m_columns.empty())
        m_pColumn->SetSelection(0);
    ShowState();
}

// Both fields are read before ShowState writes to them, whichever of the two lost the focus.
// Refreshing between the reads would overwrite a count in the second field that had not been taken
// yet.
void D_Form::CountsTyped() {
    m_state.TypeAcross(TypedCount(*m_pAcross));
    m_state.TypeDown(TypedCount(*m_pDown));
    ShowState();
}

// The counts are read once more because a field that still has the focus has not sent its
// kill-focus event. Without this, a number typed just before OK could be lost. With no column
// selected, Accept gets a null pointer.
bool D_Form::CanAccept() {
    CountsTyped();
    const int n = m_pColumn->GetSelection();
    m_state.Accept(m_form.Fields(), n >= 0 ? &m_columns[static_cast<size_t>(n)] : nullptr);
    return true;
}

// ---- the text sheet

D_ObjText::D_ObjText(wxWindow* pParent, fmtdlg::ObjectSheetModel& sheet, int nFirstPage)
    : D_Object(pParent, sheet, nFirstPage, KindPages(fmtdlg::kPageObjectKind, IDS_TAB_TEXT_LAYOUT), kTextSheetTemplate) {
    // Unlike the form sheet, the whole selection is gathered, and ApplyObjectSpecific hands the
    // whole selection back in one call.
    m_fields.Gather(sheet.Selection());
    Begin();
    StartPages();
}

D_Sub* D_ObjText::CreatePage(int nPageId) {
    if (nPageId == fmtdlg::kPageObjectKind) return new D_Text(*this);
    return D_Object::CreatePage(nPageId);
}

void D_ObjText::ApplyObjectSpecific() { m_fields.Apply(Sheet().Selection()); }

D_Text::D_Text(D_ObjText& host) : D_Sub(host, fmtdlg::kPageObjectKind, 0), m_text(host), m_state(host.Fields()) {
    // The line modes are a group of picture radio buttons; a mode they do
    // not show leaves none current.
    const UINT aligns[] = {IDS_TEXT_ALIGN_LEFT, IDS_TEXT_ALIGN_CENTRE, IDS_TEXT_ALIGN_RIGHT};
    constexpr int kCellWidth = 32, kCellHeight = 26;
    std::vector<wxBitmap> strips;
    // One picture strip for each align mode, in the order left, centre, right; the index is also
    // the mode's number and the offset from IDC_TEXT_FIRST_ALIGN.
    for (int i = 0; i < 3; ++i) strips.push_back(ZelTextAlignStrip(i, kCellWidth, kCellHeight));
    m_aligns.Attach(this, IDC_TEXT_FIRST_ALIGN, IDC_TEXT_FIRST_ALIGN + 2, kCellWidth, strips);
    // The loop also stops at the number of buttons the group really has. The buttons stand 38
    // pixels apart, at x = 10, 48 and 86.
    for (int i = 0; i < 3 && i < static_cast<int>(m_aligns.GetButtons().size()); ++i) {
        RadioBitmap* pButton = m_aligns.GetButtons()[static_cast<size_t>(i)];
        pButton->Move(10 + i * (kCellWidth + 6), 10);
        pButton->SetToolTip(Text(aligns[i]));
        Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) { ChooseAlign(i); }, pButton->GetId());
    }
    if (m_state.Align() >= 0 && m_state.Align() <= 2) m_aligns.Select(IDC_TEXT_FIRST_ALIGN + m_state.Align());
    const std::pair<int, UINT> layouts[] = {{IDC_TEXT_SINGLE_LINE, IDS_TEXT_SINGLE_LINE},
                                            {IDC_TEXT_PLAIN, IDS_TEXT_PLAIN},
                                            {IDC_TEXT_WORD_WRAP, IDS_TEXT_WORD_WRAP}};
    // This array runs parallel to layouts above: entry i of one belongs to entry i of the other,
    // so both must be reordered together.
    const fmtdlg::TextLayout kinds[] = {fmtdlg::TextLayout::SingleLine, fmtdlg::TextLayout::Plain,
                                        fmtdlg::TextLayout::WordWrap};
    for (int i = 0; i < 3; ++i) {
        auto* pRadio = new wxRadioButton(this, layouts[i].first, Text(layouts[i].second), wxPoint(10, 56 + i * 26),
                                         wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        pRadio->SetValue(m_state.Layout() == kinds[i]);
        const fmtdlg::TextLayout kind = kinds[i];
        pRadio->Bind(wxEVT_RADIOBUTTON, [this, kind](wxCommandEvent&) { m_state.ChooseLayout(kind); });
        m_layouts[static_cast<size_t>(i)] = pRadio;
    }
}

// Updates the state and then the pressed picture, so the two stay in step. nAlign must be 0 to 2,
// as it is added to the first button's id.
void D_Text::ChooseAlign(int nAlign) {
    m_state.ChooseAlign(nAlign);
    m_aligns.Select(IDC_TEXT_FIRST_ALIGN + nAlign);
}

// Accept has to come first: the two restrictions read the fields it fills. Each one passes the
// sheet whether a horizontal mode is still allowed under the chosen text layout.
bool D_Text::CanAccept() {
    m_state.Accept(m_text.Fields());
    m_text.Sheet().RestrictHorizontalMode(3, m_text.Fields().bAllowContentWidth);
    m_text.Sheet().RestrictHorizontalMode(2, m_text.Fields().bAllowGrowWidth);
    return true;
}

// The first matching kind wins, and a mixed selection matches none and gets the plain sheet. List
// frames need a single selection as well, since the list sheet works on the first object alone;
// two lists therefore get the plain sheet.
bool RunObjectSheetFor(wxWindow* pParent, fmtdlg::ObjectSheetModel& sheet, int nFirstPage, IWxModalRunner& runner) {
    std::unique_ptr<D_Object> pDialog;
    if (AllOf<AtTextFr>(sheet.Selection())) pDialog = std::make_unique<D_ObjText>(pParent, sheet, nFirstPage);
    else if (AllOf<AtRepBMP>(sheet.Selection())) pDialog = std::make_unique<D_ObjBitmap>(pParent, sheet, nFirstPage, runner);
    else if (AllOf<AtFormFr>(sheet.Selection())) pDialog = std::make_unique<D_ObjForm>(pParent, sheet, nFirstPage);
    else if (AllOf<AtGraph>(sheet.Selection())) pDialog = std::make_unique<D_ObjGraph>(pParent, sheet, nFirstPage, runner);
    else if (sheet.IsSingle() && AllOf<AtListFr>(sheet.Selection())) pDialog = std::make_unique<D_ObjTable>(pParent, sheet, nFirstPage);
    else pDialog = std::make_unique<D_Object>(pParent, sheet, nFirstPage);
    // Closing with OK is not enough for a true result: the model must also report that the
    // settings were applied.
    return RunTabDialog(*pDialog, runner, "object-sheet") == wxID_OK && sheet.IsApplied();
}

// ---- the picture sheet

namespace {

constexpr UINT kPictureSheetTemplate = 217;

// Copies the query's columns into a vector, because the QMedList is local and ends with this call.
// An object without a query gives an empty vector. The entry is read before GetNext moves the
// position on.
std::vector<ReportQColMediator> QueryColumnsOf(AtRepObj& object) {
    std::vector<ReportQColMediator> list;
    const ReportQueryMediator& mediator = object.GetOwnQueryMediator();
    if (mediator.GetQuery() == nullptr) return list;
    QMedList columns;
    mediator.GetColumns(columns);
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        list.push_back(*columns.MediatorAt(pos));
        columns.GetNext(pos);
    }
    return list;
}

}  // namespace

D_ObjBitmap::D_ObjBitmap(wxWindow* pParent, fmtdlg::ObjectSheetModel& sheet, int nFirstPage, IWxModalRunner& runner)
    : D_Object(pParent, sheet, nFirstPage, KindPages(fmtdlg::kPagePictureSource, IDS_TAB_PICTURE_SOURCE), kPictureSheetTemplate), m_runner(runner) {
    // The order matters: the state is built from the gathered fields and from whether there are
    // columns, and the page and UpdateOkButton use m_pState and m_bSingle once the pages start.
    // The columns come from the first selected picture's query.
    m_fields.Gather(sheet.Selection());
    m_columns = QueryColumnsOf(*sheet.Selection().front());
    m_pState = std::make_unique<fmtdlg::PictureSourceState>(m_fields, !m_columns.empty());
    m_bSingle = sheet.IsSingle();
    Begin();
    EnableTab(fmtdlg::kPagePictureSource, m_bSingle);
    StartPages();
}

D_Sub* D_ObjBitmap::CreatePage(int nPageId) {
    if (nPageId == fmtdlg::kPagePictureSource && m_bSingle) return new D_BitmapSource(*this);
    return D_Object::CreatePage(nPageId);
}

// Tests a path by really loading the file through the first selected picture, so a file that is
// missing or cannot be read as a picture is told apart from an empty path. A call can therefore
// cost a file read.
fmtdlg::PictureFileProblem D_ObjBitmap::CheckFile(const CString& path) {
    if (path.IsEmpty()) return fmtdlg::PictureFileProblem::NoPath;
    auto* pPicture = dynamic_cast<AtRepBMP*>(Sheet().Selection().front());
    if (pPicture == nullptr || pPicture->LoadDibFromFile(path) == nullptr) return fmtdlg::PictureFileProblem::NotAPicture;
    return fmtdlg::PictureFileProblem::None;
}

// With several pictures the source is not edited, so OK stays enabled. The lookup may find no
// button, and then nothing is done.
void D_ObjBitmap::UpdateOkButton() {
    if (wxWindow* pOk = FindWindow(wxID_OK))
        pOk->Enable(!m_bSingle || m_pState->CanOK([this](const CString& path) { return CheckFile(path); }));
}

// The file is tested again at OK, since it can disappear or change after the button was last
// updated. An empty path has its own message; the other message names the path.
void D_ObjBitmap::OnOK() {
    if (m_bSingle && m_fields.bFileSource &&
        !m_pState->CanOK([this](const CString& path) { return CheckFile(path); })) {
        const fmtdlg::PictureFileProblem problem = CheckFile(m_fields.path);
        if (problem == fmtdlg::PictureFileProblem::NoPath) ZelMessageBoxById(IDS_BITMAP_NO_PATH, MB_ICONINFORMATION);
        else ZelMessageBoxById(IDS_BITMAP_NOT_BITMAP, MB_ICONINFORMATION, m_fields.path.GetString());
        // Returning before the base class's OnOK skips its handling, so the user can correct the
        // path.
        return;
    }
    D_Object::OnOK();
}

// With several pictures selected the source page is not offered, so their sources are left as they
// are.
void D_ObjBitmap::ApplyObjectSpecific() {
    if (m_bSingle) m_fields.Apply(Sheet().Selection());
}

// The controls are mostly not kept in members: the handlers and ShowState find them by id. An id
// used there must therefore belong to a control created here.
D_BitmapSource::D_BitmapSource(D_ObjBitmap& host) : D_Sub(host, fmtdlg::kPagePictureSource, 0), m_picture(host) {
    const fmtdlg::PictureSourceFields& fields = host.Source().Fields();
    new wxRadioButton(this, IDC_PICTURE_FILE_SOURCE, Text(IDS_PICTURE_FROM_FILE), wxPoint(10, 10), wxDefaultSize, wxRB_GROUP);
    new wxTextCtrl(this, IDC_PICTURE_PATH, Wx(fields.path), wxPoint(30, 34), wxSize(300, -1));
    new wxButton(this, IDC_PICTURE_BROWSE, Text(IDS_PICTURE_BROWSE), wxPoint(340, 32));
    new wxCheckBox(this, IDC_PICTURE_LIBRARY, Text(IDS_PICTURE_IN_LIBRARY), wxPoint(30, 66));
    new wxRadioButton(this, IDC_PICTURE_COLUMN_SOURCE, Text(IDS_PICTURE_FROM_COLUMN), wxPoint(10, 96));
    auto* pColumn = new wxChoice(this, IDC_PICTURE_COLUMN, wxPoint(30, 120), wxSize(300, -1));
    for (const ReportQColMediator& column : host.Columns()) pColumn->Append(Wx(column.GetName()));
    // Only a bound column that is in the list gets selected; otherwise the choice stays empty,
    // with no fallback to the first entry as on the form page.
    for (size_t i = 0; i < host.Columns().size(); ++i)
        if (fields.column.IsBound() && host.Columns()[i].GetQCol() == fields.column.GetQCol()) pColumn->SetSelection(static_cast<int>(i));
    new wxCheckBox(this, IDC_PICTURE_FOLDER_SWITCH, Text(IDS_PICTURE_IN_FOLDER), wxPoint(30, 154));
    new wxTextCtrl(this, IDC_PICTURE_FOLDER, Wx(fields.folder), wxPoint(50, 178), wxSize(280, -1));
    new wxButton(this, IDC_PICTURE_FOLDER_BROWSE, Text(IDS_PICTURE_BROWSE), wxPoint(340, 176));

    fmtdlg::PictureSourceState& state = host.Source();
    // The handlers below follow one pattern: change the state first, then call Changed, which
    // redraws the controls and the OK button from it.
    Bind(wxEVT_RADIOBUTTON, [this, &state](wxCommandEvent&) { state.ChooseFileSource(true); Changed(); }, IDC_PICTURE_FILE_SOURCE);
    Bind(wxEVT_RADIOBUTTON, [this, &state](wxCommandEvent&) { state.ChooseFileSource(false); Changed(); }, IDC_PICTURE_COLUMN_SOURCE);
    // ToggleLibrary is not given the box's value, so ShowState sets the box from the state
    // afterwards to keep both in step.
    Bind(wxEVT_CHECKBOX, [this, &state](wxCommandEvent&) { state.ToggleLibrary(); Changed(); }, IDC_PICTURE_LIBRARY);
    // Clearing the switch empties the folder field with ChangeValue, which sends no text event.
    // SetFolder is not called for it; the state learns of the change through SetFolderSwitch
    // alone.
    Bind(wxEVT_CHECKBOX, [this, &state](wxCommandEvent& event) {
        state.SetFolderSwitch(event.IsChecked());
        if (!event.IsChecked()) dynamic_cast<wxTextCtrl*>(FindWindow(IDC_PICTURE_FOLDER))->ChangeValue(wxString());
        Changed();
    }, IDC_PICTURE_FOLDER_SWITCH);
    Bind(wxEVT_TEXT, [this, &state](wxCommandEvent& event) {
        if (m_bInitialising) return;
        state.SetPath(CString(event.GetString().utf8_str().data()));
        Changed();
    }, IDC_PICTURE_PATH);
    Bind(wxEVT_TEXT, [this, &state](wxCommandEvent& event) {
        if (m_bInitialising) return;
        state.SetFolder(CString(event.GetString().utf8_str().data()));
        Changed();
    }, IDC_PICTURE_FOLDER);
    Bind(wxEVT_CHOICE, [this, &state, pColumn](wxCommandEvent&) {
        // The choice's index is used directly in Columns(), which holds because the entries were
        // appended in that order.
        const int n = pColumn->GetSelection();
        if (n >= 0) state.ChooseColumn(m_picture.Columns()[static_cast<size_t>(n)]);
        Changed();
    }, IDC_PICTURE_COLUMN);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseFile(); }, IDC_PICTURE_BROWSE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseFolder(); }, IDC_PICTURE_FOLDER_BROWSE);
    // ShowState is called directly because Changed does nothing while m_bInitialising is set. The
    // flag is cleared only after the controls show the state, and the OK button is then set once
    // by hand.
    ShowState();
    m_bInitialising = false;
    m_picture.UpdateOkButton();
}

// The path and folder texts are left alone here: this runs after each typed character, and
// rewriting a field would disturb the cursor. The file source button is never greyed, so one
// source can always be chosen.
void D_BitmapSource::ShowState() {
    const fmtdlg::PictureSourceState& state = m_picture.Source();
    dynamic_cast<wxRadioButton*>(FindWindow(state.Fields().bFileSource ? IDC_PICTURE_FILE_SOURCE : IDC_PICTURE_COLUMN_SOURCE))
        ->SetValue(true);
    FindWindow(IDC_PICTURE_COLUMN_SOURCE)->Enable(state.IsColumnSourceEnabled());
    FindWindow(IDC_PICTURE_PATH)->Enable(state.IsFileEditEnabled());
    FindWindow(IDC_PICTURE_BROWSE)->Enable(state.IsFileEditEnabled());
    FindWindow(IDC_PICTURE_LIBRARY)->Enable(state.IsFileEditEnabled());
    dynamic_cast<wxCheckBox*>(FindWindow(IDC_PICTURE_LIBRARY))->SetValue(state.IsLibraryChecked());
    FindWindow(IDC_PICTURE_COLUMN)->Enable(state.IsColumnListEnabled());
    FindWindow(IDC_PICTURE_FOLDER_SWITCH)->Enable(state.IsColumnListEnabled());
    dynamic_cast<wxCheckBox*>(FindWindow(IDC_PICTURE_FOLDER_SWITCH))->SetValue(state.Fields().bFolderSwitch);
    FindWindow(IDC_PICTURE_FOLDER)->Enable(state.IsFolderEnabled());
    FindWindow(IDC_PICTURE_FOLDER_BROWSE)->Enable(state.IsFolderEnabled());
}

void D_BitmapSource::Changed() {
    if (m_bInitialising) return;
    ShowState();
    m_picture.UpdateOkButton();
}

// Offers the current path as the starting name. Cancelling returns before the field is touched, so
// the old path stays.
void D_BitmapSource::ChooseFile() {
    ZelFileDialogRequest request;
    request.bOpen = true;
    request.filter = ZelGetString(IDS_FILTER_PICTURES);
    request.title = ZelGetString(IDS_PICTURE_CHOOSE_FILE);
    request.fileName = m_picture.Source().Fields().path.Str();
    ZelFileDialogAnswer answer;
    if (!ZelRunFileDialog(this, request, m_picture.Runner(), "picture-file", answer)) return;
    auto* pPath = dynamic_cast<wxTextCtrl*>(FindWindow(IDC_PICTURE_PATH));
    pPath->SetValue(wxString::FromUTF8(answer.path));  // the text event hands it to the source
    pPath->SelectAll();
    pPath->SetFocus();
}

void D_BitmapSource::ChooseFolder() {
    auto* pFolder = dynamic_cast<wxTextCtrl*>(FindWindow(IDC_PICTURE_FOLDER));
    CBrowseFolderDialog picker(this, pFolder->GetValue().utf8_str().data(), ZelGetString(IDS_PICTURE_CHOOSE_FOLDER),
                               m_picture.Runner());
    if (picker.DoModal() != IDOK) return;
    // SetValue sends a text event, and its handler passes the folder to the state and refreshes
    // the page. ChangeValue would show the folder without the state learning of it.
    pFolder->SetValue(wxString::FromUTF8(picker.GetPath()));
    pFolder->SelectAll();
    pFolder->SetFocus();
}
