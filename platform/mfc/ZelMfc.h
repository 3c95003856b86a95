// Everything of the framework stand-in at once: runtime classes, strings,
// exceptions, files, archives, times, geometry and the collections.
#pragma once

#include "AfxDebug.h"
#include "CObject.h"
#include "CString.h"
#include "Mbcs.h"
#include "Exceptions.h"
#include "CTime.h"
#include "CFile.h"
#include "CStdioFile.h"
#include "CArchive.h"
#include "Geometry.h"

#if __has_include("CollArrays.h")
#include "CollArrays.h"
#endif
#if __has_include("CollLists.h")
#include "CollLists.h"
#endif
#if __has_include("CollMaps.h")
#include "CollMaps.h"
#endif
#if __has_include("CollTemplates.h")
#include "CollTemplates.h"
#endif
#if __has_include("CollTypedPtr.h")
#include "CollTypedPtr.h"
#endif
