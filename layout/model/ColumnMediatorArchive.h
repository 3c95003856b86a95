// The stored form of the column mediator that a report object or a text
// segment owns: an object record, or, in the copies that keep sharing the
// report's query columns (modes 2 and 9), the mediator's address; files
// older than the owner's gate hold the query column itself instead.
//
// User-interface thread only.
#pragma once

#include "wintypes.h"

#include <memory>

class MFCArchive;
class ReportQColMediator;

// TRUE in the archive modes that write the mediator by its address.
BOOL IsColumnMediatorRawMode(int nMode);
void WriteColumnMediator(MFCArchive& ar, const ReportQColMediator* pColumn);
// A new mediator (never null; unbound when the record names none). Before
// wMediatorBuild the record is a query column, which the query that holds
// it owns.
std::unique_ptr<ReportQColMediator> ReadColumnMediator(MFCArchive& ar, WORD wMediatorBuild);
