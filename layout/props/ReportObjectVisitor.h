// The visitor of report objects: one operation per report object kind, and
// one each for the two format properties that take visitors (borders and
// fill patterns). A kind's Accept calls exactly its own operation with
// itself; an operation that a visitor does not override does nothing.
//
// This header only names the report object kinds, so the property library
// needs nothing of the report objects to hold the interface. The
// prompt-rebinding of text frames after a move to another query, and the
// removal of prompt segments, are visitors of the report objects' own
// library that override VisitTextFrame.
#pragma once

#include "wintypes.h"

class AtLine;
class AtOleObject;
class AtRect;
class AtColumnSpacer;
class AtRepBMP;
class AtGraph;
class AtColumnTitles;
class AtListFr;
class AtTextFr;
class AtTitleFr;
class AtFormFr;
class AtRepFr;
class AtBorder;
class AtPattrn;

class ReportObjectVisitor {
public:
    virtual ~ReportObjectVisitor() = default;

    virtual void VisitLine(AtLine& line) { (void)line; }
    virtual void VisitOleObject(AtOleObject& object) { (void)object; }
    virtual void VisitRect(AtRect& rect) { (void)rect; }
    virtual void VisitColumnSpacer(AtColumnSpacer& spacer) { (void)spacer; }
    virtual void VisitPicture(AtRepBMP& picture) { (void)picture; }
    virtual void VisitGraph(AtGraph& graph) { (void)graph; }
    // Column-title bands of lists and of crosstabs.
    virtual void VisitColumnTitles(AtColumnTitles& titles) { (void)titles; }
    virtual void VisitListFrame(AtListFr& frame) { (void)frame; }
    virtual void VisitTextFrame(AtTextFr& frame) { (void)frame; }
    // Title frames, crosstab title frames and nested crosstab title frames.
    virtual void VisitTitleFrame(AtTitleFr& frame) { (void)frame; }
    virtual void VisitFormFrame(AtFormFr& frame) { (void)frame; }
    virtual void VisitReportFrame(AtRepFr& frame) { (void)frame; }

    // The format properties: AtBorder::Accept and AtPattrn::Accept answer
    // what these answer (FALSE when not overridden).
    virtual BOOL VisitBorder(AtBorder& border) {
        (void)border;
        return FALSE;
    }
    virtual BOOL VisitPattern(AtPattrn& pattern) {
        (void)pattern;
        return FALSE;
    }

protected:
    ReportObjectVisitor() = default;
    ReportObjectVisitor(const ReportObjectVisitor&) = default;
    ReportObjectVisitor& operator=(const ReportObjectVisitor&) = default;
};
