#include "output/instances/InstanceServices.h"

#include "output/instances/InRepBMP.h"
#include "output/instances/InRepObj.h"

#include "layout/model/ReportInstanceFactory.h"

namespace {

InRepObj* MakePlainInstance(CDC* pDC, AtRepObj* pObject, DWORD dwRow, InRepObj* pParent) {
    return new InRepObj(pDC, pObject, POINT{0, 0}, dwRow, pParent);
}

}  // namespace

void InstallInstanceServices() {
    SetPlainInstanceFactory(&MakePlainInstance);
    InstallPictureInstanceServices();
}
