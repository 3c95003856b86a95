// The report view's Edit commands over the clipboard: Clear, Cut, Copy,
// Paste and Paste Special of the selected layout objects.
//
// Copy hands the selection to the window layer's renderer (the report
// document's clipboard data: its own "Zelvorant Report Object" format with
// the query header, and plain text of text frames) and puts what it made
// on the clipboard whole. Paste reads the program's own formats, plain
// text or a picture back into new layout objects and gives them to a
// placing tool (a DropHdlr of the paste's insert text id), so that the
// user chooses where they go; the placing records the undo step.
//
// What the clipboard holds may come from any program: the own formats are
// read as outside input. Only layout object classes are made from them, a
// count beyond the bytes or a damaged record refuses the paste, and no
// half-read object is kept.
//
// User-interface thread only.
#pragma once

#include "ClipboardData.h"
#include "wintypes.h"

#include "view/ViewCommandTarget.h"

#include <memory>
#include <vector>

class AtRepFr;
class AtRepObj;
class CClipboardHeader;
class IZelClipboard;
class ReportViewInput;

// Undo texts of the clipboard commands.
constexpr UINT kUndoCut = 34103;
constexpr UINT kUndoClear = 34104;

// What the clipboard commands need of the layers above the view.
class IViewClipboardHost {
public:
    virtual ~IViewClipboardHost() = default;
    // Renders a copy of the selected objects (selection order) into data;
    // FALSE when nothing could be rendered.
    virtual BOOL RenderSelection(const std::vector<AtRepObj*>& selected, ClipboardData& data) = 0;
    // Shows the message of a failed copy or paste.
    virtual void ShowMessage(UINT nMessageId) = 0;
};

// A format the Paste Special dialog offers: its number and the text that
// names it in the list (0: the format's registered name).
struct PasteSpecialChoice {
    UINT nFormat = 0;
    UINT nNameId = 0;
};

// The Paste Special dialog: the user picks one of the offered formats.
class IPasteSpecialDialog {
public:
    virtual ~IPasteSpecialDialog() = default;
    // FALSE when cancelled; else rnFormat is the chosen one.
    virtual bool Choose(const std::vector<PasteSpecialChoice>& offered, UINT& rnFormat) = 0;
};

using NewObjects = std::vector<std::unique_ptr<AtRepObj>>;

// ---- Clear, Cut, Copy ----
// Enabled: something is selected (no item of the document is in-place
// active: this program has none).
bool CanCutCopyClear(const ViewCommandTarget& target);
// The selected objects leave the report under one undo step (nothing
// happens without a selection).
void DeleteSelection(const ViewCommandTarget& target, UINT nTextId);
// TRUE with nothing selected (nothing is put); FALSE when the copy could
// not be rendered or put.
BOOL CopySelectionToClipboard(const ViewCommandTarget& target, IZelClipboard& clipboard, IViewClipboardHost& host);
void OnEditCopy(const ViewCommandTarget& target, IZelClipboard& clipboard, IViewClipboardHost& host);
// Copy, then the selection is deleted; a failed copy deletes nothing.
void OnEditCut(const ViewCommandTarget& target, IZelClipboard& clipboard, IViewClipboardHost& host);
void OnEditClear(const ViewCommandTarget& target);

// ---- Paste ----
// Whether the report's query takes every entry of the header.
BOOL ClipboardHeaderFits(AtRepFr& report, const CClipboardHeader& header);
// Paste enabled: the layout may be edited, the clipboard can be taken and
// holds a picture or text, or report objects whose header fits. Text
// segments alone do not enable it.
bool CanPaste(const ViewCommandTarget& target, IZelClipboard& clipboard);
// Paste Special enabled: as Paste, for a picture or text only.
bool CanPasteSpecial(const ViewCommandTarget& target, IZelClipboard& clipboard);
// New objects from the data into rObjects. nFormat 0: any, tried in the
// order own formats (text segments first), text, picture; another format:
// only that one. FALSE when the format is not offered or its data is
// damaged (rObjects left empty); TRUE with an empty list when report
// objects came for a query that does not take them. Objects already in
// rObjects mean the data was read before: TRUE at once.
BOOL ReadDroppedObjects(UINT nFormat, const ClipboardData& data, AtRepFr& report, NewObjects& rObjects);
// Reads the clipboard and makes a placing tool of the objects; nothing
// read installs no tool and records no step, and data that cannot be read
// (damaged, or gone from the clipboard) says so.
void OnEditPaste(const ViewCommandTarget& target, ReportViewInput& input, IZelClipboard& clipboard,
                 IViewClipboardHost& host);
// The formats Paste Special offers for what the clipboard holds, in order.
std::vector<PasteSpecialChoice> PasteSpecialChoices(const ViewCommandTarget& target, IZelClipboard& clipboard);
void OnEditPasteSpecial(const ViewCommandTarget& target, ReportViewInput& input, IZelClipboard& clipboard,
                        IViewClipboardHost& host, IPasteSpecialDialog& dialog);
