// What the format dialogs' window tests share: the toolkit started under
// the virtual X server with the test faces and the text resource, as the
// dialog controls' window tests start it.
#pragma once

#include "controls/tests/ControlsWindowTest.h"

class FormatWindowTest : public ControlsWindowTest {};
