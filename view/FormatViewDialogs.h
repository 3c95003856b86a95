// What the report view's format, arrangement, template and insert commands
// need of the dialogs above the view: the Format sheet, the object property
// sheets, the conditional-format dialog, the cell detail box, the template
// sheet, the styles dialog and the Insert Other dialog. The window layer
// supplies the real dialogs; tests answer with recording fakes.
//
// A dialog that changes the report records its own undo step when the user
// presses OK; the command refreshes the views afterwards.
//
// User-interface thread only.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <vector>

class AtRepObj;
class CObList;
class InsertKindCommands;
class ReportQueryMediator;
class ViewCommandTarget;

// Which object property sheet fits a selection (see ShowObjectProperties).
enum class ObjectSheetKind {
    Picture,    // every object a picture
    Text,       // every object a text frame
    Report,     // every object the report frame
    Form,       // every object a form frame
    Common,     // several objects of mixed kinds: the pages they share
    List,       // one list frame
    Chart,      // one chart
};

class IFormatViewDialogs {
public:
    virtual ~IFormatViewDialogs() = default;

    // The Format sheet over the objects at the page (0 its first page,
    // 11115 data format, 11116 font, 11117 border, 11118 pattern, 11119
    // grid); true when the user pressed OK.
    virtual bool FormatObjects(ViewCommandTarget& target, const std::vector<AtRepObj*>& objects, int nPage) = 0;
    // The property sheet of the kind over the objects at the page.
    virtual bool ObjectProperties(ViewCommandTarget& target, ObjectSheetKind kind,
                                  const std::vector<AtRepObj*>& objects, int nPage) = 0;
    // The conditional-format dialog over working copies (IReportConditionalFormat
    // objects the command owns); OK: rbRequery tells whether the query
    // must run again.
    virtual bool ConditionalFormats(ViewCommandTarget& target, ReportQueryMediator* pMediator, CObList& working,
                                    bool& rbRequery) = 0;
    // The query dialog at its grouping page over the selection's queries.
    virtual void QueryGroupPage(ViewCommandTarget& target) = 0;
    // The full text of one cell.
    virtual void CellDetail(const CString& text) = 0;
    // The template sheet; OK gives the chosen template's path (empty: an
    // empty report).
    virtual bool ChooseTemplate(CString& rPath) = 0;
    // The document builds its report from the template, keeping the
    // queries; false when the template could not be opened.
    virtual bool ApplyTemplate(ViewCommandTarget& target, const CString& path) = 0;
    // The styles dialog (with a sample column when the selection is not
    // empty); true when styles were applied.
    virtual bool FormatStyles(ViewCommandTarget& target, bool bHasSelection) = 0;
    // The Insert Other dialog: it lists the insert kinds and, on OK, makes
    // the chosen kind's objects through the commands'
    // CreateObjectsForInsertKind (and remembers the kind); true on OK, with
    // the chosen kind.
    virtual bool InsertOther(InsertKindCommands& commands, UINT& rnKind) = 0;
    // A recent-insert item whose kind made nothing: a beep, and the item is
    // grayed until the menu is built again.
    virtual void RefuseInsertLast(UINT nCommand) = 0;
};
