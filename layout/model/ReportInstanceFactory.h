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
class AtTextFr;
class CDC;
class CString;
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

// Text frames make and size their text instances through the instance
// layer's factory in the same way. Until one is installed, asking for it
// raises the not-built error.
class TextInstanceFactory {
public:
    TextInstanceFactory() = default;
    virtual ~TextInstanceFactory() = default;
    TextInstanceFactory(const TextInstanceFactory&) = delete;
    TextInstanceFactory& operator=(const TextInstanceFactory&) = delete;

    // A new text instance of the frame (a column-title instance with
    // bTitle) bound for the key at the position; not yet sized to its text.
    virtual InRepObj* CreateTextInstance(CDC* pDC, AtTextFr& frame, const POINT& position, DWORD* pKey,
                                         InRepObj* pParent, BOOL bTitle) = 0;
    // Sizes the instance to its text as the grow flags ask; a given text
    // replaces the frame's text for good.
    virtual void InitTextInstance(InRepObj& instance, CDC* pDC, BOOL bGrowWidth, BOOL bGrowHeight,
                                  const CString* pText) = 0;
    virtual SIZE GetInstanceSize(const InRepObj& instance) = 0;
    virtual void SetInstanceHeight(InRepObj& instance, int nHeight) = 0;
    virtual void DeleteInstance(InRepObj* pInstance) = 0;
};

TextInstanceFactory& GetTextInstanceFactory();
// Installs pFactory (not owned; null removes it) and answers the one
// installed before.
TextInstanceFactory* SetTextInstanceFactory(TextInstanceFactory* pFactory);

// The size of a passing text instance of the frame for the key, sized as
// the grow flags ask (showing pText for good when given); the instance is
// deleted again.
SIZE MeasureTextInstance(CDC* pDC, AtTextFr& frame, DWORD dwKey, BOOL bGrowWidth, BOOL bGrowHeight,
                         const CString* pText);
