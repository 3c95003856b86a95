#include "PlacementDialogs.h"

#include "ChildFrame.h"
#include "FormatCommand.h"
#include "ReportWindows.h"
#include "ViewQueryCommands.h"
#include "WxModal.h"

namespace {

// The program's runner of modal dialogs (a test's answers), else one that
// shows them.
IWxModalRunner& RunnerOf(ChildFrame& window) {
    static WxModalRunner shown;
    IWxModalRunner* pRunner = window.Windows().ModalRunner();
    return pRunner != nullptr ? *pRunner : shown;
}

}  // namespace

BOOL DesktopPlacementDialogs::DefineFrameQuery(AtFrame& frame) {
    return DefinePlacedFrameQuery(m_window, RunnerOf(m_window), frame);
}

BOOL DesktopPlacementDialogs::EditNewObject(AtRepObj& object, int nPage) {
    return RunObjectPropertySheet(m_window, &m_window, RunnerOf(m_window), {&object}, nPage, false) ? TRUE : FALSE;
}
