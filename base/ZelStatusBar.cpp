/*
 * Reaches the installed status bar through its slot in the services table.
 */
#include "ZelStatusBar.h"

#include "ZelService.h"

IZelStatusBar* ZelGetStatusBar() { return &ZelService<IZelStatusBar>::Get(); }

IZelStatusBar* ZelSetStatusBar(IZelStatusBar* pBar) { return ZelService<IZelStatusBar>::Install(pBar); }
