// RenderingVisitor: what the PDF and spreadsheet publishers hand to every
// page instance. Each instance kind has its own visit; AcceptRenderingVisitor
// finds the most specific one for an instance (a title is visited as a
// title, a page as a page, a crosstab form as a crosstab form, any kind
// without a visit of its own as a plain instance). The bands of a list are
// not instances: they are visited through their own AcceptRenderingVisitor
// (a row as a row, a group header or footer as a group band, any other band
// as a band).
//
// The visits stand in the order of the renderers' interface.
//
// User-interface thread only.
#pragma once

class InRepObj;
class InFrame;
class InFixedFr;
class InFormFr;
class InXFormFr;
class InRepFr;
class InTextFr;
class InTitleFr;
class InGraph;
class InOleObject;
class InRepBMP;
class InSpacer;
class InListFr;
class InColumnTitles;
class ListInst;
class RowInst;
class HFInst;

class RenderingVisitor {
public:
    virtual ~RenderingVisitor() = default;

    virtual void VisitCrosstabForm(InXFormFr& instance) = 0;
    virtual void VisitBand(ListInst& band) = 0;
    virtual void VisitSpacer(InSpacer& instance) = 0;
    virtual void VisitRow(RowInst& row) = 0;
    virtual void VisitGroupBand(HFInst& band) = 0;
    virtual void VisitPage(InRepFr& instance) = 0;
    virtual void VisitTitle(InTitleFr& instance) = 0;
    virtual void VisitForm(InFormFr& instance) = 0;
    virtual void VisitColumnTitles(InColumnTitles& instance) = 0;
    virtual void VisitText(InTextFr& instance) = 0;
    virtual void VisitFixed(InFixedFr& instance) = 0;
    virtual void VisitList(InListFr& instance) = 0;
    virtual void VisitGraph(InGraph& instance) = 0;
    virtual void VisitFrame(InFrame& instance) = 0;
    virtual void VisitOleObject(InOleObject& instance) = 0;
    virtual void VisitPicture(InRepBMP& instance) = 0;
    virtual void VisitInstance(InRepObj& instance) = 0;
};

// Calls the visit of the instance's kind.
void AcceptRenderingVisitor(InRepObj& instance, RenderingVisitor& visitor);
// Calls the visit of the band's kind.
void AcceptRenderingVisitor(ListInst& band, RenderingVisitor& visitor);
// Lets every child of the frame, then (for a list) every band after its
// fixed bands, accept the visitor, in drawing order.
void AcceptRenderingVisitorForChildren(InRepObj& instance, RenderingVisitor& visitor);
