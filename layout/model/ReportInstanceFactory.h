// The seam through which report objects make their plain instances: the
// instance layer lies above the layout model, so the model never names an
// instance class. The instance library installs its factory at start-up
// (InstallInstanceServices); until then making an instance raises the
// not-built error.
//
// User-interface thread only.
#pragma once

#include "Geometry.h"
#include "wintypes.h"

class AtRepObj;
class CDC;
class InRepObj;

// Makes and binds a plain instance of pObject for the row, at the position
// in the parent's client area.
using PlainInstanceFactory = InRepObj* (*)(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwRow,
                                           InRepObj* pParent);

// The installed factory; null when none is installed.
PlainInstanceFactory GetPlainInstanceFactory();
// Installs pFactory (null removes it) and answers the one installed before.
PlainInstanceFactory SetPlainInstanceFactory(PlainInstanceFactory pFactory);
// Makes a plain instance through the installed factory (the not-built
// error without one).
InRepObj* CreatePlainInstance(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD* pRow, InRepObj* pParent);
