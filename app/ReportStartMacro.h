// The start macro a report names, offered when the report's window first
// shows it.
#pragma once

class CZelApp;
class CZelDoc;

// When the report names a start macro, the application has no macro run
// pending and the document was not made through automation: looks for the
// macro file beside the report (the macro kind of the document's file
// location: never the working folder or the program search path), and when
// it is found stores the path it was found at as the document's start macro
// and hands it to the application as its pending start macro, which asks the
// user before it runs. TRUE when it was handed over.
bool OfferReportStartMacro(CZelApp& app, CZelDoc& document);
