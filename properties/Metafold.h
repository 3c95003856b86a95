// The property-set library in one include: properties and sections, property
// sets and their typed accessors, the standard summary sets and the
// catalog's and report's own summary sections.
//
// Every operation reports its outcome as BOOL or a null pointer; nothing is
// thrown across the library's boundary. Objects a container creates belong
// to it; getters return pointers into the stored values.
#pragma once

#include "CCatalogSummaryInfo.h"
#include "CDocSummaryInfo.h"
#include "CHeaderInfoStream.h"
#include "CProperty.h"
#include "CPropertySection.h"
#include "CPropertySet.h"
#include "CReportSummaryInfo.h"
#include "CSummaryInfo.h"
#include "PropertySetCodec.h"
#include "PropertySetStorage.h"
