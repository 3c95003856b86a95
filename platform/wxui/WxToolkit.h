// The toolkit's life in the program: started once when the main window's
// class is registered, its event loop run by the program after the start,
// ended after the shut-down. Work posted here runs on the user-interface
// thread once the events queued before it were handled (the deferred steps
// of the start, requests of a second instance).
#pragma once

#include <functional>
#include <string>

// Starts the toolkit; false (with the reason) when there is no display.
// Starting it again changes nothing.
bool ZelWxStart(std::string& rError);
bool ZelWxIsStarted();
// Ends the toolkit; every window must be gone.
void ZelWxEnd();

// Runs the event loop until the last top-level window is gone; answers
// the loop's exit code.
int ZelWxRunLoop();
// Queues fn on the user-interface thread.
void ZelWxPost(std::function<void()> fn);
// Handles pending events for about nMilliseconds (tests and nested waits).
void ZelWxPump(int nMilliseconds);
// Handles pending events until done() answers true or nMilliseconds have
// passed; answers done().
bool ZelWxPumpUntil(const std::function<bool()>& done, int nMilliseconds);

bool ZelWxIsCtrlDown();
