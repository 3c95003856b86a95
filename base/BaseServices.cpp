/*
 * Supplies default services that live until the program exits, so the installed pointers stay
 * valid, and fills only the slots found empty.
 */
#include "BaseServices.h"

#include "ZelAppContext.h"
#include "ZelDocumentServices.h"
#include "ZelMessagePump.h"
#include "ZelService.h"
#include "ZelStatusBar.h"

namespace {

template <class Service>
void InstallUnlessInstalled(Service& service) {
    // Each slot is tested separately, so a service installed earlier stays while the missing ones
    // are added.
    if (ZelService<Service>::Find() == nullptr) ZelService<Service>::Install(&service);
}

}  // namespace

void InstallBaseServices() {
    // Function statics: made on the first install, never by a static
    // initialiser.
    static ZelAppContext s_context;
    static ZelHeadlessMessagePump s_pump;
    static ZelEmptyStatusBar s_statusBar;
    static ZelDocumentServices s_documents;
    InstallUnlessInstalled<ZelAppContext>(s_context);
    InstallUnlessInstalled<IZelMessagePump>(s_pump);
    InstallUnlessInstalled<IZelStatusBar>(s_statusBar);
    InstallUnlessInstalled<ZelDocumentServices>(s_documents);
}
