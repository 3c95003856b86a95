/*
 * Edits the text of a frame in place, with a text control laid over the frame and an
 * InPlaceTextEdit as the model behind it. Typing, deleting and clipboard commands are caught
 * before the control acts on them and applied to the model at the control's selection; ShowModel
 * then rewrites the control. Close commits the model and removes the control. Escape and a lost
 * focus reach it by a deferred call, held back by one flag while a menu or dialog borrows the
 * focus and by another while an end is already pending.
 */
#include "InPlaceTextEditor.h"

#include "ChildFrame.h"
#include "PlacementDialogs.h"
#include "ReportPageView.h"

#include "layout/model/AtTextFr.h"
#include "layout/props/AtFont.h"
#include "view/ReportView.h"
#include "output/instances/InTextFr.h"
#include "view/commands/InPlaceTextEdit.h"

#include <algorithm>

#include <wx/clipbrd.h>
#include <wx/font.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "ArchiveMode.h"
#include "ClipboardData.h"
#include "ClipboardFormats.h"
#include "Cloning.h"
#include "DialogSupport.h"
#include "ZelClipboard.h"
#include "ZelService.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/ReportDocClipboard.h"
#include "dialogs/format/FormatSheet.h"
#include "layout/format/AtDataFormat.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextSeg.h"
#include "view/DropRebind.h"

namespace {

// The DrawText alignment bits of a text frame.
constexpr DWORD kAlignCenter = 1;
constexpr DWORD kAlignRight = 2;

// The frame's font at the view's zoom (its point size scaled by the
// percentage, as the page draws it).
wxFont EditFont(const AtFont& font, int nZoomPercent) {
    // A zoom of zero or less counts as 100 percent.
    const int nPercent = nZoomPercent > 0 ? nZoomPercent : 100;
    // The division drops fractions, so 10 points at 75 percent give 7. The lower limit of 1 keeps
    // a tiny result, such as 1 point at 50 percent, from becoming a size of 0.
    const int nPoints = std::max(1, font.GetPointSize() * nPercent / 100);
    wxFontInfo info(nPoints);
    info.FaceName(wxString::FromUTF8(font.GetFaceName().GetString()))
        .Bold(font.IsBold())
        .Italic(font.GetItalic() != 0)
        .Underlined(font.GetUnderline() != 0)
        .Strikethrough(font.GetStrikeOut() != 0);
    return wxFont(info);
}

bool HasTextFrame(const NewObjects& objects) {
    return std::any_of(objects.begin(), objects.end(),
                       [](const auto& pObject) { return dynamic_cast<AtTextFr*>(pObject.get()) != nullptr; });
}

// Copies of the segments of the copied text frames, in their order, for
// the editor to keep until the frame takes them.
std::vector<std::unique_ptr<AtTextSeg>> SegmentCopies(const NewObjects& objects) {
    std::vector<std::unique_ptr<AtTextSeg>> segments;
    for (const auto& pObject : objects) {
        auto* pFrame = dynamic_cast<AtTextFr*>(pObject.get());
        if (pFrame == nullptr) continue;
        for (POSITION pos = pFrame->GetSegments().GetHeadPosition(); pos != nullptr;) {
            // GetNext also moves pos on, which is why the loop has no step of its own.
            CObject* pCopy = Clone(pFrame->GetSegments().GetNext(pos), ZEL_ARCHIVE_REPORT_OBJECT_COPY);
            // The copy belongs to this function: it goes into the result as a text segment or is
            // deleted at once.
            if (auto* pSegment = dynamic_cast<AtTextSeg*>(pCopy)) segments.emplace_back(pSegment);
            else delete pCopy;
        }
    }
    return segments;
}

}  // namespace

InPlaceTextEditor::InPlaceTextEditor(ReportPageView& view) : m_view(view) {}

// An edit still open here is dropped without a commit. A toolkit window is removed with Destroy
// and not with delete, as events for it may still be waiting.
InPlaceTextEditor::~InPlaceTextEditor() {
    if (m_pControl != nullptr) m_pControl->Destroy();
}

// Starts an edit and returns true, or returns false with nothing changed: when the object is no
// text instance, has no text frame, the view has no input, or an edit is already open.
bool InPlaceTextEditor::BeginEdit(InRepObj& instance) {
    auto* pText = dynamic_cast<InTextFr*>(&instance);
    ReportViewInput* pInput = m_view.Input();
    if (pText == nullptr || pText->GetTextFrame() == nullptr || pInput == nullptr || m_pControl != nullptr) return false;
    AtTextFr& frame = *pText->GetTextFrame();
    // A column title's text changes only inside its editable tokens.
    const bool bFreeText = dynamic_cast<InTitleFr*>(pText) == nullptr;
    // The model comes before the control, which takes its first text from it.
    m_pEdit = std::make_unique<InPlaceTextEdit>(frame, pText->GetKey(), bFreeText);

    const DWORD dwAlign = frame.GetTextFlags() & TEXT_ALIGN_MASK;
    long nStyle = wxTE_PROCESS_ENTER | wxBORDER_SIMPLE;
    // Centred and right-aligned frames get a multi-line control even when the frame itself holds a
    // single line.
    if (frame.IsMultiLine() || dwAlign == kAlignCenter || dwAlign == kAlignRight) nStyle |= wxTE_MULTILINE;
    if (dwAlign == kAlignCenter) nStyle |= wxTE_CENTRE;
    if (dwAlign == kAlignRight) nStyle |= wxTE_RIGHT;
    const RECT page = instance.GetPageRect();
    // The frame's place on the page is turned into the view's pixels, the units the control is
    // placed in.
    const CPoint topLeft = pInput->ToDevice(CPoint(page.left, page.top));
    const CPoint bottomRight = pInput->ToDevice(CPoint(page.right, page.bottom));
    // Clipped to the view's client area.
    const wxSize client = m_view.GetClientSize();
    const int x = std::max(0, static_cast<int>(topLeft.x));
    const int y = std::max(0, static_cast<int>(topLeft.y));
    // The far edge is cut at the client area and the near edge at 0, with at least 20 pixels left.
    // In a view 800 wide, a frame from 700 to 900 gives x 700 and width 100; one from -50 to 300
    // gives x 0 and width 300; one from 100 to 105 is widened to 20.
    const int cx = std::max(20, std::min(client.GetWidth(), static_cast<int>(bottomRight.x)) - x);
    const int cy = std::max(20, std::min(client.GetHeight(), static_cast<int>(bottomRight.y)) - y);
    m_pControl = new wxTextCtrl(&m_view, ID_IN_PLACE_TEXT_EDIT, wxString::FromUTF8(m_pEdit->Text()), wxPoint(x, y),
                                wxSize(cx, cy), nStyle);
    // Without a point size or a view core the control keeps its default font.
    if (frame.GetFont().GetPointSize() > 0 && m_view.Core() != nullptr)
        m_pControl->SetFont(EditFont(frame.GetFont(), m_view.Core()->GetZoom().percent));
    m_pControl->Bind(wxEVT_CHAR, &InPlaceTextEditor::OnChar, this);
    m_pControl->Bind(wxEVT_KEY_DOWN, &InPlaceTextEditor::OnKeyDown, this);
    m_pControl->Bind(wxEVT_KEY_UP, &InPlaceTextEditor::OnKeyUp, this);
    m_pControl->Bind(wxEVT_KILL_FOCUS, &InPlaceTextEditor::OnKillFocus, this);
    m_pControl->Bind(wxEVT_CONTEXT_MENU, &InPlaceTextEditor::OnContextMenu, this);
    // Finish leaves this flag set when it closes an edit. Without the reset here, the next edit
    // would ignore Escape and a lost focus.
    m_bFinishing = false;
    m_pControl->SetFocus();
    m_pControl->SetInsertionPointEnd();
    return true;
}

void InPlaceTextEditor::EndEdit(InRepObj&) { Close(); }

// Ends the edit, and does nothing when there is none. Both members are emptied before anything
// else happens, so an event or a second call arriving during the commit finds no edit and returns.
void InPlaceTextEditor::Close() {
    if (m_pEdit == nullptr) return;
    std::unique_ptr<InPlaceTextEdit> pEdit = std::move(m_pEdit);
    wxTextCtrl* pControl = m_pControl;
    m_pControl = nullptr;
    if (pControl != nullptr) {
        // Destroying the control can take its focus away, which would ask for another end of the
        // edit.
        pControl->Unbind(wxEVT_KILL_FOCUS, &InPlaceTextEditor::OnKillFocus, this);
        pControl->Destroy();
    }
    // The text goes into the report only if the view has a command target; without one the edit is
    // dropped.
    if (std::optional<ViewCommandTarget> target = m_view.CommandTarget()) pEdit->Commit(*target);
    m_view.SetFocus();
}

// Makes the control show the model after each change. ChangeValue sends no text event, unlike
// SetValue, and the caret is set last because replacing the text moves it.
void InPlaceTextEditor::ShowModel() {
    m_pControl->ChangeValue(wxString::FromUTF8(m_pEdit->Text()));
    m_pControl->SetInsertionPoint(m_pEdit->Caret());
}

// A key handled here is not skipped, so the control does not insert it a second time. Keys with
// Ctrl or Alt are left to the control.
void InPlaceTextEditor::OnChar(wxKeyEvent& event) {
    if (m_pEdit == nullptr || event.ControlDown() || event.AltDown()) {
        event.Skip();
        return;
    }
    long nFrom = 0, nTo = 0;
    m_pControl->GetSelection(&nFrom, &nTo);
    const int nKey = event.GetKeyCode();
    if (nKey == WXK_BACK) {
        // The last argument gives the direction when nothing is selected: false for Backspace,
        // true for the Delete key.
        m_pEdit->Delete(static_cast<int>(nFrom), static_cast<int>(nTo), false);
        ShowModel();
        return;
    }
    if (nKey == WXK_RETURN || nKey == WXK_NUMPAD_ENTER) {
        // The model may refuse the text; the control then stays untouched.
        if (m_pEdit->Type(static_cast<int>(nFrom), static_cast<int>(nTo), "\r")) ShowModel();
        return;
    }
    const wxChar ch = event.GetUnicodeKey();
    // Keys without a character and control codes below 32 go to the control: Tab is 9 and is
    // passed on, while A is 65 and is typed into the model.
    if (ch == WXK_NONE || ch < 32) {
        event.Skip();
        return;
    }
    if (m_pEdit->Type(static_cast<int>(nFrom), static_cast<int>(nTo), std::string(wxString(ch).utf8_str().data())))
        ShowModel();
}

// Takes the keys that must not reach the control itself. A key-down that is not skipped produces
// no character event, so OnChar does not see these keys.
void InPlaceTextEditor::OnKeyDown(wxKeyEvent& event) {
    if (m_pEdit == nullptr) {
        event.Skip();
        return;
    }
    const int nKey = event.GetKeyCode();
    if (nKey == WXK_DELETE) {
        long nFrom = 0, nTo = 0;
        m_pControl->GetSelection(&nFrom, &nTo);
        m_pEdit->Delete(static_cast<int>(nFrom), static_cast<int>(nTo), true);
        ShowModel();
        return;
    }
    // The control's own cut and paste would change its text behind the model's back, so these
    // shortcuts run the editor's commands.
    if (event.ControlDown() && (nKey == 'X' || nKey == 'C' || nKey == 'V')) {
        if (nKey == 'X') Cut();
        else if (nKey == 'C') Copy();
        else Paste();
        return;
    }
    // The editor's own undo does nothing: the report's steps stay out of
    // reach while its text is being edited.
    if (event.ControlDown() && (nKey == 'Z' || nKey == 'Y')) return;
    // Escape ends the editing when it is released.
    if (nKey == WXK_ESCAPE) return;
    event.Skip();
}

void InPlaceTextEditor::OnKeyUp(wxKeyEvent& event) {
    // Ending at the press would give the focus to the view with the key still down, and the
    // release would arrive there.
    if (event.GetKeyCode() == WXK_ESCAPE) {
        Finish();
        return;
    }
    // The Delete key's release is not passed on.
    if (event.GetKeyCode() == WXK_DELETE) return;
    event.Skip();
}

void InPlaceTextEditor::OnKillFocus(wxFocusEvent& event) {
    // The control needs its focus events for its own work, so the event is passed on in every
    // case.
    event.Skip();
    if (m_bFocusLent) return;
    // The argument lets the deferred call check where the focus is by then.
    Finish(true);
}

void InPlaceTextEditor::Copy() {
    long nFrom = 0, nTo = 0;
    m_pControl->GetSelection(&nFrom, &nTo);
    if (nFrom == nTo) return;
    // The selected text and, beside it, the values, prompts and system
    // values selected whole, so that a paste elsewhere gets them as tokens.
    CObList segments;
    // The list only borrows the segments, which stay with the model; a CObList does not delete its
    // elements.
    for (AtTextSeg* pSegment : m_pEdit->SegmentsWithin(static_cast<int>(nFrom), static_cast<int>(nTo)))
        segments.AddTail(pSegment);
    const CString text(m_pControl->GetRange(nFrom, nTo).utf8_str().data());
    bool bCopied = false;
    try {
        ClipboardData data;
        PutTextSegments(data, segments, text);
        bCopied = ZelService<IZelClipboard>::Get().Put(data) != FALSE;
    } catch (const CException&) {
        bCopied = false;
    }
    if (!bCopied) ZelMessageBoxById(IDS_VIEW_COPY_FAILED, MB_ICONEXCLAMATION);
}

void InPlaceTextEditor::Cut() {
    long nFrom = 0, nTo = 0;
    m_pControl->GetSelection(&nFrom, &nTo);
    if (nFrom == nTo) return;
    // Copy reads the selection from the control, so it has to run before the deletion and
    // ShowModel, which lose that selection.
    Copy();
    m_pEdit->Delete(static_cast<int>(nFrom), static_cast<int>(nTo), false);
    ShowModel();
}

void InPlaceTextEditor::Paste() {
    if (m_pEdit == nullptr || m_pControl == nullptr) return;
    long nFrom = 0, nTo = 0;
    m_pControl->GetSelection(&nFrom, &nTo);
    ClipboardData data;
    if (!ZelService<IZelClipboard>::Get().TakeAll(data)) return;
    const UINT nObjects = ZelRegisterClipboardFormat(kReportObjectClipboardFormat);
    const UINT nSegments = ZelRegisterClipboardFormat(kTextSegClipboardFormat);
    bool bPasted = false;
    // Plain text is the fallback when neither format is present or the view has no core, not when
    // the copied objects turn out to be unusable.
    if ((data.Has(nObjects) || data.Has(nSegments)) && m_view.Core() != nullptr) {
        // The copied frames' format first, else the segments another
        // editor's selection copied.
        const UINT nFormat = data.Has(nObjects) ? nObjects : nSegments;
        AtRepFr& report = m_view.Core()->Report();
        NewObjects objects;
        // The test for acceptance comes before the rebinding, so a paste that the edit refuses
        // adds no columns to the query.
        if (ReadDroppedObjects(nFormat, data, report, objects) && HasTextFrame(objects) && m_pEdit->AcceptsPastedSegments()) {
            // The values' columns join the report's query now, before the
            // edit ends: the edit's one undo step is recorded first, so
            // that Undo takes the columns back with the text.
            if (DroppedObjectsNeedBinding(nFormat, data)) {
                // The step is recorded here only if the query is about to change.
                if (ReadObjectsWouldJoinQuery(objects, report, nullptr))
                    if (std::optional<ViewCommandTarget> target = m_view.CommandTarget()) m_pEdit->RecordStep(*target);
                RebindReadObjects(objects, report, nullptr);
            }
            // The edit gets copies because the objects read are discarded just below.
            bPasted = m_pEdit->PasteSegments(static_cast<int>(nFrom), static_cast<int>(nTo), SegmentCopies(objects));
        }
        // Runs whether or not the read and the paste succeeded, so objects that were only partly
        // read are discarded too.
        DiscardReadObjects(objects);
    } else if (data.Has(CF_TEXT)) {
        bPasted = m_pEdit->PasteText(static_cast<int>(nFrom), static_cast<int>(nTo), data.GetText());
    }
    if (bPasted) ShowModel();
}

// Deletes the selection like Cut but leaves the clipboard alone.
void InPlaceTextEditor::Clear() {
    long nFrom = 0, nTo = 0;
    m_pControl->GetSelection(&nFrom, &nTo);
    if (nFrom == nTo) return;
    m_pEdit->Delete(static_cast<int>(nFrom), static_cast<int>(nTo), false);
    ShowModel();
}

// The selected segment if it is bound to a column, else null. It uses the control and the model
// untested, so it may be called only during an edit, and the segment still belongs to the model.
AtTextSeg* InPlaceTextEditor::SelectedBoundValue() const {
    long nFrom = 0, nTo = 0;
    m_pControl->GetSelection(&nFrom, &nTo);
    AtTextSeg* pSegment = m_pEdit->SelectedSegment(static_cast<int>(nFrom), static_cast<int>(nTo));
    return pSegment != nullptr && pSegment->GetColumnMediator().IsBound() ? pSegment : nullptr;
}

void InPlaceTextEditor::FormatValue() {
    AtTextSeg* pSegment = SelectedBoundValue();
    if (pSegment == nullptr) return;
    auto* pWindow = dynamic_cast<ChildFrame*>(m_view.GetParent());
    if (pWindow == nullptr) return;
    // The selection is kept so that it can be put back if the dialog is cancelled.
    long nFrom = 0, nTo = 0;
    m_pControl->GetSelection(&nFrom, &nTo);
    CString pattern = pSegment->GetText();
    // The column's data type decides which kind of format the dialog offers.
    const int nKind = DataTypeToFormatType(pSegment->GetColumnMediator().GetDataType());
    // The dialog holds the focus for a while: the editing goes on.
    m_bFocusLent = true;
    const bool bChosen = RunValueFormatDialog(wxGetTopLevelParent(&m_view), WindowDialogRunner(*pWindow), nKind, pattern);
    m_bFocusLent = false;
    // The dialog ran its own event loop, in which the edit may have ended. The segment belonged to
    // that edit, so it must not be touched before this test.
    if (m_pEdit == nullptr) return;
    m_pControl->SetFocus();
    if (bChosen) {
        std::optional<ViewCommandTarget> target = m_view.CommandTarget();
        if (!target) return;
        m_pEdit->FormatSegment(*target, *pSegment, pattern);
        ShowModel();
        // The value stays selected, now shown in its new format.
        for (size_t i = 0; i < m_pEdit->Tokens().size(); ++i) {
            if (m_pEdit->Tokens()[i].pSegment != pSegment) continue;
            // A token reaches from its own start to the start of the next. With starts at 0, 6 and
            // 14, token 1 is selected from 6 to 14. For the last token the index passed is the
            // number of tokens.
            nFrom = m_pEdit->TokenStart(static_cast<int>(i));
            nTo = m_pEdit->TokenStart(static_cast<int>(i) + 1);
        }
    }
    m_pControl->SetSelection(nFrom, nTo);
}

void InPlaceTextEditor::OnContextMenu(wxContextMenuEvent& event) {
    if (m_pEdit == nullptr || m_pControl == nullptr) return;
    long nFrom = 0, nTo = 0;
    m_pControl->GetSelection(&nFrom, &nTo);
    const bool bSelection = nFrom != nTo;
    IZelClipboard& clipboard = ZelService<IZelClipboard>::Get();
    // One of the three formats is enough to enable Paste; whether the content fits is found out
    // only when pasting.
    const bool bCanPaste = clipboard.IsFormatAvailable(CF_TEXT) ||
                           clipboard.IsFormatAvailable(ZelRegisterClipboardFormat(kReportObjectClipboardFormat)) ||
                           clipboard.IsFormatAvailable(ZelRegisterClipboardFormat(kTextSegClipboardFormat));
    wxMenu menu;
    // A value of the query selected whole: the value's menu, which formats
    // it too.
    if (SelectedBoundValue() != nullptr) {
        menu.Append(kEditorMenuFormatValue, DialogText(IDS_EDITOR_MENU_FORMAT_VALUE));
        menu.AppendSeparator();
    }
    menu.Append(kEditorMenuCut, DialogText(IDS_MENU_EDIT_CUT));
    menu.Append(kEditorMenuCopy, DialogText(IDS_MENU_EDIT_COPY));
    menu.Append(kEditorMenuPaste, DialogText(IDS_MENU_EDIT_PASTE));
    menu.Append(kEditorMenuClear, DialogText(IDS_MENU_EDIT_CLEAR));
    menu.Enable(kEditorMenuCut, bSelection);
    menu.Enable(kEditorMenuCopy, bSelection);
    menu.Enable(kEditorMenuClear, bSelection);
    menu.Enable(kEditorMenuPaste, bCanPaste);
    wxPoint at = event.GetPosition();
    // A menu opened from the keyboard has no position and appears at the control's corner;
    // otherwise the screen position is turned into the control's own.
    at = at == wxDefaultPosition ? wxPoint(0, 0) : m_pControl->ScreenToClient(at);
    // The menu takes the focus for a moment: the editing goes on.
    m_bFocusLent = true;
    const int nChosen = m_pControl->GetPopupMenuSelectionFromUser(menu, at);
    m_bFocusLent = false;
    // Events were handled while the menu was open, so the edit may be gone.
    if (m_pEdit == nullptr) return;
    m_pControl->SetFocus();
    // Put back before the command runs, since each command reads the selection from the control.
    m_pControl->SetSelection(nFrom, nTo);
    switch (nChosen) {
        case kEditorMenuCut: Cut(); break;
        case kEditorMenuCopy: Copy(); break;
        case kEditorMenuPaste: Paste(); break;
        case kEditorMenuClear: Clear(); break;
        // Looks the value up again from the restored selection.
        case kEditorMenuFormatValue: FormatValue(); break;
        default: break;
    }
}

// Asks for the end of the edit without ending it at once. The calls come from the control's own
// event handlers, so its removal waits until they have returned. While one request is pending,
// further ones are ignored.
void InPlaceTextEditor::Finish(bool bFocusLost) {
    if (m_bFinishing || m_pEdit == nullptr) return;
    m_bFinishing = true;
    m_view.CallAfter([this, bFocusLost] {
        // The edit may have been closed between the request and this call.
        if (m_pEdit == nullptr) return;
        // The focus went to the editor's own menu or dialog, or came back
        // (their focus changes arrive late): the editing goes on.
        if (bFocusLost && (m_bFocusLent || wxWindow::FindFocus() == m_pControl)) {
            // Cleared so that a later Escape or loss of focus can end the edit after all.
            m_bFinishing = false;
            return;
        }
        // Choosing the select tool may already end the edit through EndEdit; the call of Close
        // below then finds nothing to do.
        if (ReportViewInput* pInput = m_view.Input()) pInput->OnSelectTool();
        // No selection handler was editing: end here.
        Close();
    });
}
