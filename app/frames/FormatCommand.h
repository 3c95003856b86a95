// The report window's object properties command (Edit > Object
// Properties...): the object property sheet over the objects selected in
// the report view; its OK records one undo step, writes the sheet into the
// objects and has the view format its page again.
#pragma once

class ChildFrame;
class IWxModalRunner;
class wxWindow;

// The menu id of the object properties command (below the toolkit's limit).
constexpr int ID_OBJECT_PROPERTIES = 19962;

bool IsFormatCommand(int nCommand);
bool IsFormatCommandEnabled(ChildFrame* pActive);
void RunFormatCommand(int nCommand, ChildFrame* pActive, wxWindow* pParent, IWxModalRunner& runner);
