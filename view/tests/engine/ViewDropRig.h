// What the drop tests over the sample database share: a report view (with
// its input, a recording undo and a drag host that plays the test's drop)
// over the test's report, and the drag of an instance to a point of a list.
#pragma once

#include "view/ReportView.h"
#include "view/ReportViewInput.h"
#include "view/ViewDragDrop.h"
#include "view/ViewPrinterCache.h"
#include "view/tests/CommandTestSupport.h"
#include "view/tests/DragDropTestSupport.h"

#include "layout/model/AtRepFr.h"
#include "output/instances/InListFr.h"
#include "output/instances/InRepFr.h"
#include "output/instances/tests/InTextFrTestSupport.h"
#include "output/instances/tests/PlainLayoutServices.h"

#include <memory>

namespace viewtest {

class ViewDropRig {
public:
    // The view shows the report (which the caller keeps) in a client area
    // of the size.
    void Open(AtRepFr& report, CSize client) {
        m_defaults.hasDefaultPrinter = true;
        m_pView = std::make_unique<ReportView>(report, document, m_viewHost, m_printers, m_defaults, CSize(16, 16));
        m_pView->SetClientRect(CRect(CPoint(0, 0), client), 16);
        m_pView->OnInitialUpdate();
        m_pView->OnUpdate(kHintRebuild);
        m_pInput = std::make_unique<ReportViewInput>(*m_pView, document, m_window);
        m_pInput->SetUndo(&undo);
        m_pDragDrop = std::make_unique<ViewDragDrop>(*m_pInput, m_host);
    }
    void Close() {
        m_pDragDrop.reset();
        m_pInput.reset();
        m_pView.reset();
    }

    // The view formats its page again, as the document's update asks.
    void Rebuild() { m_pView->OnUpdate(kHintRebuild); }
    InRepFr* Page() { return m_pView->GetCurrentPageInstance(); }
    InRepObj* Instance(AtRepObj* pObject) { return Page()->FindInstance(pObject, 0); }
    InListFr* ListInstance(AtRepObj* pList) { return dynamic_cast<InListFr*>(Instance(pList)); }
    // A point of the list's client space, in device units.
    CPoint InList(InListFr& list, int x, int y) {
        POINT point{x, y};
        list.ToPagePoint(point);
        return m_pInput->ToDevice(CPoint(point));
    }
    CPoint ToDevice(CPoint logical) { return m_pInput->ToDevice(logical); }
    // Drags the instance to the device point and drops it there when the
    // drag-over takes it; the drag-over's answer.
    DWORD DragTo(InRepObj& instance, CPoint drop) {
        DWORD dwAnswer = 0;
        m_host.play = [this, drop, &dwAnswer](const ClipboardData& data) {
            dwAnswer = m_pDragDrop->OnDragEnter(data, kDragKeyLButton, drop);
            if (dwAnswer != 0) m_pDragDrop->OnDrop(data, dwAnswer, drop);
            return dwAnswer;
        };
        m_pDragDrop->DragInstances({&instance}, m_pInput->ToDevice(CRect(instance.GetPageRect()).CenterPoint()));
        return dwAnswer;
    }

    // A drop of objects that another view drags (of this report or of
    // another one) at the device point, when the drag-over takes it or
    // bAnyway (the toolkit may drop what a drag-over refused); the
    // drag-over's answer.
    DWORD DropFromElsewhere(const std::vector<AtRepObj*>& objects, CPoint drop, bool bAnyway = false) {
        m_host.elsewhere = objects;
        const ClipboardData data = dndtest::ReportObjectData(objects);
        const DWORD dwAnswer = m_pDragDrop->OnDragEnter(data, kDragKeyLButton, drop);
        if (dwAnswer != 0 || bAnyway) m_pDragDrop->OnDrop(data, dwAnswer != 0 ? dwAnswer : kDropEffectCopy, drop);
        m_host.elsewhere.clear();
        return dwAnswer;
    }

    insttest::PlainLayoutServices services;
    insttest::DrawingTextServices text;
    RecordingDocument document;
    dndtest::UndoSteps undo;

private:
    QuietViewHost m_viewHost;
    dndtest::Window m_window;
    dndtest::DragHost m_host;
    ViewPrinterCache m_printers{ReferencePrinterFactory()};
    ViewPrinterDefaults m_defaults;
    std::unique_ptr<ReportView> m_pView;
    std::unique_ptr<ReportViewInput> m_pInput;
    std::unique_ptr<ViewDragDrop> m_pDragDrop;
};

}  // namespace viewtest
