// RenderingVisitor: what the PDF and spreadsheet publishers hand to every
// page instance. Each instance kind has its own visit; AcceptRenderingVisitor
// finds the most specific one for an instance (a title is visited as a
// title, a page as a page, any kind without a visit of its own as a plain
// instance).
//
// User-interface thread only.
#pragma once

class InRepObj;
class InFrame;
class InFixedFr;
class InFormFr;
class InRepFr;
class InTextFr;
class InTitleFr;
class InGraph;
class InOleObject;
class InRepBMP;
class InSpacer;

class RenderingVisitor {
public:
    virtual ~RenderingVisitor() = default;

    virtual void VisitSpacer(InSpacer& instance) = 0;
    virtual void VisitPage(InRepFr& instance) = 0;
    virtual void VisitTitle(InTitleFr& instance) = 0;
    virtual void VisitForm(InFormFr& instance) = 0;
    virtual void VisitText(InTextFr& instance) = 0;
    virtual void VisitFixed(InFixedFr& instance) = 0;
    virtual void VisitGraph(InGraph& instance) = 0;
    virtual void VisitFrame(InFrame& instance) = 0;
    virtual void VisitOleObject(InOleObject& instance) = 0;
    virtual void VisitPicture(InRepBMP& instance) = 0;
    virtual void VisitInstance(InRepObj& instance) = 0;
};

// Calls the visit of the instance's kind.
void AcceptRenderingVisitor(InRepObj& instance, RenderingVisitor& visitor);
