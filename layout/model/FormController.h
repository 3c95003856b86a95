// The record navigator of a data-bound form frame in screen layout: a small
// window in the form's lower-right corner that moves through the frame's
// rows. The window belongs to the dialog controls, above this library; the
// form frame reaches it through IFormController and makes one through the
// installed IFormControllerFactory (the not-built error naming the service
// until one is installed).
//
// Process-wide factory: there is one set of dialog controls in the program.
// User-interface thread only.
#pragma once

#include "Geometry.h"
#include "wintypes.h"

class AtFormFr;
class MFCArchive;

class IFormController {
public:
    virtual ~IFormController() = default;
    // The row the user moved to; FALSE when none was chosen yet.
    virtual BOOL GetCurrentRow(DWORD& rdwRow) = 0;
    virtual void SetRow(DWORD dwRow) = 0;
    // The user asked to start again from the first row.
    virtual BOOL IsRestartPending() = 0;
    virtual void ClearRestart() = 0;
    // The navigator lost its frame (the layout was rebuilt) and is attached
    // again.
    virtual BOOL IsDetached() = 0;
    virtual void Attach(AtFormFr& frame) = 0;
    // The navigator window exists; it is moved to a point in device units
    // (its lower-right corner) and the focus goes back where it was.
    virtual BOOL HasWindow() = 0;
    virtual void MoveWindowTo(const POINT& lowerRight) = 0;
    // The navigator's state in a stored instance.
    virtual void SerializeState(MFCArchive& ar) = 0;
};

class IFormControllerFactory {
public:
    virtual ~IFormControllerFactory() = default;
    // A new navigator for the frame (the frame owns it).
    virtual IFormController* CreateFormController(AtFormFr& frame) = 0;
};
