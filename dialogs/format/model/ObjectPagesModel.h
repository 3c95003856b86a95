// The pages of one object kind without windows: how a form frame repeats
// (its grid of up to four by four cells, or once per value of a grouping
// column), a text frame's alignment and line layout, and the scan that
// finds an object's largest extent over the rows of its query.
//
// The form frame's settings are gathered from the first selected form
// frame and written into every selected one by the sheet's OK
// (FormSheetFields); the text frame's likewise (TextSheetFields).
#pragma once

#include "CString.h"
#include "query/mediators/ReportQColMediator.h"
#include "wintypes.h"

#include <functional>
#include <vector>

class AtFormFr;
class AtRepObj;
class AtTextFr;

namespace fmtdlg {

// Page id of the form and text pages (one tab id, two sheets).
constexpr int kPageObjectKind = 10123;
// The repeat grid's size and the first partition box's id.
constexpr int kRepeatGridSize = 4;
constexpr int kFirstPartitionBox = 10143;

// ---- the form frame

// How the frame is formed: not repeated, once per row, once per value of a
// grouping column (the page's three radios).
enum class FormBinding { None, EachRow, ByColumn };

struct FormSheetFields {
    int nAcross = 1;  // the first count
    int nDown = 1;    // the second count
    bool bDownFirst = false;
    FormBinding binding = FormBinding::None;
    ReportQColMediator column;  // the grouping column (ByColumn)

    void Gather(AtFormFr& frame);
    // Without a binding the frame is formed once: both counts 1. A grouping
    // column the query does not group yet is grouped at the next level.
    void Apply(AtFormFr& frame) const;
};

class FormPageState {
public:
    // bGridLocked: a page header, footer or body frame, whose grid stays
    // off whatever the binding; bHasColumns: the query has columns to group by.
    FormPageState(const FormSheetFields& fields, bool bGridLocked, bool bHasColumns);

    int Across() const { return m_nAcross; }
    int Down() const { return m_nDown; }
    bool DownFirst() const { return m_bDownFirst; }
    FormBinding Binding() const { return m_binding; }

    // A count typed into an edit (its focus lost): above 4 it becomes 4,
    // below 1 it becomes 1 (the grid has no row or column 0).
    void TypeAcross(int nCount) { m_nAcross = Clamp(nCount); }
    void TypeDown(int nCount) { m_nDown = Clamp(nCount); }
    void SetDownFirst(bool b) { m_bDownFirst = b; }
    // Box 10143 + 4a + b: down count a + 1, across count b + 1.
    void ClickBox(int nBoxId);
    bool IsBoxLit(int nBoxId) const;
    // A count as the edit shows it: right-aligned in two characters.
    static CString CountText(int nCount);

    void ChooseBinding(FormBinding binding);
    bool IsGridEnabled() const { return !m_bGridLocked && m_binding != FormBinding::None; }
    bool IsColumnListEnabled() const { return m_binding == FormBinding::ByColumn; }
    bool IsByColumnEnabled() const { return m_bHasColumns; }
    // The page-event tab goes with a frame that is formed once.
    bool IsPageEventTabEnabled() const { return m_binding == FormBinding::None; }

    // Acceptance: the counts and the binding; column: the chosen entry's
    // column with ByColumn.
    void Accept(FormSheetFields& fields, const ReportQColMediator* pColumn) const;

private:
    static int Clamp(int nCount);

    int m_nAcross;
    int m_nDown;
    bool m_bDownFirst;
    FormBinding m_binding;
    bool m_bGridLocked;
    bool m_bHasColumns;
};

// ---- the text frame

// The layout radios: single line, word wrap, neither.
enum class TextLayout { SingleLine, WordWrap, Plain };
// Mixed alignments of the selected frames.
constexpr int kTextAlignMixed = 3;

struct TextSheetFields {
    int nAlign = 0;  // 0, 1, 2; kTextAlignMixed when the frames differ
    bool bSingleLine = false;
    bool bWordWrap = false;
    // No title frame is selected; nor a frame directly in a list frame.
    bool bNoTitle = true;
    bool bNotInList = true;
    // What the layout leaves the size page: horizontal modes 3 and 2.
    bool bAllowContentWidth = true;
    bool bAllowGrowWidth = true;

    void Gather(const std::vector<AtRepObj*>& selection);
    // Into every text frame of the selection: the alignment unless mixed,
    // then the word-wrap and single-line flags.
    void Apply(const std::vector<AtRepObj*>& selection) const;
};

class TextPageState {
public:
    explicit TextPageState(const TextSheetFields& fields);
    // -1: no alignment button down (the frames differ).
    int Align() const { return m_nAlign; }
    void ChooseAlign(int nAlign) { m_nAlign = nAlign; }
    TextLayout Layout() const { return m_layout; }
    void ChooseLayout(TextLayout layout) { m_layout = layout; }
    // Single line permits the content and grow widths as the frames'
    // places allow; the other layouts permit neither.
    void Accept(TextSheetFields& fields) const;

private:
    int m_nAlign;
    TextLayout m_layout;
};

// ---- the picture's source

// Page id of the picture sheet's source page.
constexpr int kPagePictureSource = 10026;

// Why a picture file cannot be the source (a message each), or none.
enum class PictureFileProblem { None, NoPath, CannotOpen, NotAPicture };

struct PictureSourceFields {
    bool bFileSource = true;  // a file or a library entry; else a query column
    bool bLibrary = false;    // the file is taken into the report's library
    CString path;
    ReportQColMediator column;
    CString folder;           // the column's values are file names in it
    bool bFolderSwitch = false;

    // One picture's own source; several pictures' only when all have the
    // same kind (the column or path they share, else none).
    void Gather(const std::vector<AtRepObj*>& selection);
    void Apply(const std::vector<AtRepObj*>& selection) const;
};

class PictureSourceState {
public:
    // bHasColumns: the report's query has columns (else only the file source
    // is usable).
    PictureSourceState(PictureSourceFields& fields, bool bHasColumns);
    const PictureSourceFields& Fields() const { return m_fields; }

    void ChooseFileSource(bool bFile);
    void ToggleLibrary();
    void SetPath(const CString& path);
    void ChooseColumn(const ReportQColMediator& column);
    // Off: the folder is emptied.
    void SetFolderSwitch(bool bOn);
    void SetFolder(const CString& folder);
    bool IsChanged() const { return m_bChanged; }

    bool IsColumnSourceEnabled() const { return m_bHasColumns; }
    bool IsFileEditEnabled() const { return m_fields.bFileSource; }
    bool IsLibraryChecked() const { return m_fields.bFileSource && m_fields.bLibrary; }
    bool IsColumnListEnabled() const { return !m_fields.bFileSource && m_bHasColumns; }
    bool IsFolderEnabled() const { return IsColumnListEnabled() && m_fields.bFolderSwitch; }

    // OK: a file source needs a picture file the check accepts (a library
    // entry left unchanged since the page opened passes as it stands); a
    // column source needs a column.
    using FileCheck = std::function<PictureFileProblem(const CString&)>;
    bool CanOK(const FileCheck& check) const;

private:
    PictureSourceFields& m_fields;
    bool m_bHasColumns;
    bool m_bChanged = false;
};

// ---- the largest extent over the rows

// One tick measures up to this many rows.
constexpr int kScanRowsPerTick = 50;

class ScanState {
public:
    // measure(first row, rows wanted, rows measured, extent) measures up to
    // the rows wanted from the row on and moves the row on; it answers the
    // largest extent of those rows in the direction scanned.
    using Measure = std::function<int(DWORD& rdwRow, int nRows, int& rnMeasured)>;
    ScanState(DWORD dwFirstRow, Measure measure) : m_dwRow(dwFirstRow), m_measure(std::move(measure)) {}

    // One timer tick; false when the scan is over (it measured fewer rows
    // than a tick's).
    bool Tick();
    bool IsDone() const { return m_bDone; }
    long RowCount() const { return m_nRows; }
    // Layout units (tenths of a millimetre).
    int Largest() const { return m_nLargest; }
    // The largest extent as the dialog shows it, in centimetres or inches.
    CString LargestText(bool bMetric) const;

private:
    DWORD m_dwRow;
    Measure m_measure;
    long m_nRows = 0;
    int m_nLargest = 0;
    bool m_bDone = false;
};

}  // namespace fmtdlg
