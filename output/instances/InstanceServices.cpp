/*
 * Connects the instance classes to the layout model, by plain function pointers for single
 * instances and by service objects for page, form, list and crosstab work. Each is registered
 * under the interface or setter its callers use.
 */
#include "output/instances/InstanceServices.h"

#include "output/instances/InFormFrLayout.h"
#include "output/instances/InRepBMP.h"
#include "output/instances/InListFrLayout.h"
#include "output/instances/InListLineMetrics.h"
#include "output/instances/InRepObj.h"
#include "output/instances/InTextFr.h"
#include "output/instances/InXListFr.h"
#include "output/instances/PageLayout.h"

#include "layout/model/ReportInstanceFactory.h"

#include "ZelService.h"

namespace {

InRepObj* MakePlainInstance(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwRow, InRepObj* pParent) {
    return new InRepObj(pDC, pObject, position, dwRow, pParent);
}

}  // namespace

// The service objects are function-local statics, built on the first call and kept until program
// exit, so the addresses passed to Install outlive this function. A second call registers the same
// objects again.
void InstallInstanceServices() {
    SetPlainInstanceFactory(&MakePlainInstance);
    static FormInstanceLayout formLayout;
    ZelService<IFormInstanceLayout>::Install(&formLayout);
    static PageLayout pageLayout;
    ZelService<IPageInstanceLayout>::Install(&pageLayout);
    SetTextInstanceFactory(&GetTextInstanceMaker());
    InstallPictureInstanceServices();
    static ListLineMetrics listLineMetrics;
    ZelService<IListLineMetrics>::Install(&listLineMetrics);
    static ListInstanceLayout listLayout;
    ZelService<IListInstanceLayout>::Install(&listLayout);
    static XtabTitleLayout crosstabTitles;
    ZelService<IXtabTitleLayout>::Install(&crosstabTitles);
}
