// The faces of the dialogs' picture buttons and the pictures of their
// transparent statics, drawn by the program in the system's button
// colours.
//
// A button strip holds four cells side by side, as TavBitmapButton takes
// them with ButtonCells::WithDefaults(0): the face up, pushed, with the
// focus and disabled. A static's picture keeps magenta wherever the dialog
// is to show through.
#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include <functional>

class wxColour;
class wxDC;

enum class ButtonGlyph {
    DropArrow,       // the drop button of an edit's list
    AddToRows,       // a crosstab's add buttons: an arrow into the edge
    AddToColumns,
    AddToCells,
    NewCalculation,
    RemoveFromEdge,  // an arrow out of the edges, back to the catalog
    FirstRow,        // stepping through a result's rows
    PreviousRow,
    NextRow,
    LastRow,
    Page,            // a printed page, of the page events' diagram
    Cut,             // the editing commands of a dialog: scissors,
    Copy,            // two sheets, a clipboard, an arrow turning back
    Paste,
    Undo,
    ArrowUp,         // a step up, down, left or right: the page buttons
    ArrowDown,       // at the ends of a view's scroll bars
    ArrowLeft,
    ArrowRight,
};

// cellWidth x height per cell, four cells.
wxBitmap ZelButtonStrip(ButtonGlyph glyph, int cellWidth, int height);
// Two cells only, the face up and pushed, for a button that has no focus
// or disabled face of its own (its cells: up 0, down 1, the others -1).
wxBitmap ZelPushStrip(ButtonGlyph glyph, int cellWidth, int height);

// The grid switches of a list: its frame, the lines between its groups,
// between its columns and between its rows.
enum class GridGlyph { Frame, Groups, Columns, Rows };

// A check box's strip, as CheckBoxBitmap takes it with
// ButtonCells::WithDefaults(0): off, on (sunk, the lines drawn strong),
// the focus cell (as off: the box draws its own focus mark), disabled and
// held down.
wxBitmap ZelGridSwitchStrip(GridGlyph glyph, int cellWidth, int height);

// A picture radio button's strip of six cells, as RadioBitmap takes it
// with ButtonCells::WithDefaults(0): the label on a raised face, on a sunk
// one while current, the focus cell (as the first: the button draws its
// own focus mark), greyed when disabled, sunk while held down, and raised
// again for a group of mixed values.
wxBitmap ZelLabelRadioStrip(const wxString& label, int cellWidth, int height);
// The same with lines of text set left (0), centred (1) or right (2).
wxBitmap ZelTextAlignStrip(int align, int cellWidth, int height);
// The same six faces around a picture the caller draws into each cell:
// cell is the face's inside (moved by a pixel while sunk), greyed the
// disabled face, where the picture is to be drawn in grey.
using RadioPictureContent = std::function<void(wxDC& dc, const wxRect& cell, bool greyed)>;
wxBitmap ZelPictureRadioStrip(int cellWidth, int height, const RadioPictureContent& content);

// The pictures beside a crosstab's summary boxes, on magenta: a small
// crosstab whose summary column (rows summarised) or summary row (columns
// summarised) is filled.
wxBitmap ZelCrosstabSummaryPicture(bool rowSummaries);
