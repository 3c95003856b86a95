// The support library: texts by string number, message boxes, version texts,
// installation paths, registry key paths and the support log.
//
// The library's entry points by ordinal number, and what stands for each:
//   100        ZelMessageBoxById (string number, style, insert 1, insert 2,
//              help id, mode)
//   101        ZelMessageBoxText (ready text, style, help id)
//   102        ZelSupportLog
//   103        ZelMessageBeep
//   104        ZelReplaceProductPlaceholders; text insertion: ZelInsertTexts
//   1000/1002  ZelVersionInfoCreate / ZelVersionInfoDelete
//   1004       ZelVersionInfoGetVersion
//   1006, 1010 to 1016  ZelVersionInfoGetText (ZEL_VI_...)
//   5500       ZelGetProductIniPath      5502  ZelGetGlobalIniPath
//   5503       ZelGetProductRegistryKey  5507  ZelGetProductRegistrySubKey
//   5504       ZelGetDocumentationFolder 5505  ZelGetSupportFolder
//   5508       ZelAllowsMultipleInstances
//   5509       ZelClsidToText
//   5510       ZelGetProgramsFolderSlash
//   5514       ZelGetHelpFileBaseName    5515  ZelGetResourceLibraryName
//   5519       ZelSetStartMode / ZelGetStartMode
// Start-up calls ZelSupportInit once; texts by number: ZelGetString.
#pragma once

#include "ZelMessageBox.h"
#include "ZelProduct.h"
#include "ZelStrings.h"
