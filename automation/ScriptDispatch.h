// Automation objects in a script: a Lua value that stands for a dispatch
// object, through which the script reads and sets its properties and calls
// its methods by name, as an automation client does.
//
//     local report = Application:OpenReport("sales.zmr", "2021")
//     report:PublishPDF():Publish("sales.pdf")
//     print(report.Name)
//
// Values cross as a client passes them: nil is an omitted argument, true and
// false are truth values, integers 32-bit integers (others a double), texts
// texts and objects objects; a result comes back the same way (an empty
// value, a null and an error value as nil). An out argument is passed as
// ref(initial value): the call then answers its result followed by the new
// value of each ref, in argument order (the ref's `value` holds it too).
//
// A failed call raises a Lua error whose value is a table with the
// automation error's `number` and `text` (its text is "number: text").
#pragma once

struct lua_State;
class IDispatch;

// Pushes the object (a reference of the value's own; nil for null).
void PushScriptDispatch(lua_State* L, IDispatch* pDispatch);
// Adds the global function ref.
void RegisterScriptDispatchFunctions(lua_State* L);
