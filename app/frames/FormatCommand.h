// The report window's format commands: Edit > Object Properties... opens
// the object property sheet, Edit > Format... the Format sheet, over the
// objects selected in the report view; their OK records one undo step,
// writes the sheet into the objects and has the view format its page again.
#pragma once

class ChildFrame;
class IWxModalRunner;
class wxWindow;

// The menu id of the object properties command (below the toolkit's limit).
constexpr int ID_OBJECT_PROPERTIES = 19962;
constexpr int ID_FORMAT_OBJECTS = 19963;

bool IsFormatCommand(int nCommand);
bool IsFormatCommandEnabled(ChildFrame* pActive);
void RunFormatCommand(int nCommand, ChildFrame* pActive, wxWindow* pParent, IWxModalRunner& runner);
