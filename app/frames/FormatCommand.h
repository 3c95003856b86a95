// The report window's format commands: Edit > Object Properties... opens
// the object property sheet, Edit > Format... the Format sheet, over the
// objects selected in the report view; their OK records one undo step,
// writes the sheet into the objects and has the view format its page again.
#pragma once

#include <vector>

class AtRepObj;
class ChildFrame;
class IWxModalRunner;
class wxWindow;

// The menu id of the object properties command (below the toolkit's limit).
constexpr int ID_OBJECT_PROPERTIES = 19962;
constexpr int ID_FORMAT_OBJECTS = 19963;

bool IsFormatCommand(int nCommand);
bool IsFormatCommandEnabled(ChildFrame* pActive);
void RunFormatCommand(int nCommand, ChildFrame* pActive, wxWindow* pParent, IWxModalRunner& runner);

// The property sheet of the objects' kind (the list sheet for a list frame,
// the form, text, picture or graph sheet, else the common one) at the page
// (0: the page shown last); after OK the document is modified and the
// window's view formats its pages again as the sheet says (from the first
// page when a list's bands changed). True after OK. An object being placed
// (not in the report yet) records no undo step of its own: its placement does.
bool RunObjectPropertySheet(ChildFrame& window, wxWindow* pParent, IWxModalRunner& runner,
                            const std::vector<AtRepObj*>& objects, int nPage, bool bRecordUndo = true);
