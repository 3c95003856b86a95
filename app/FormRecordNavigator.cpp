/*
 * Hands out one factory shared by the whole process and installs it only when Find reports none.
 */
#include "FormRecordNavigator.h"

#include "ZelService.h"

IFormControllerFactory& WindowlessFormNavigators() {
    static WindowlessFormNavigatorFactory s_factory;
    return s_factory;
}

void InstallFormNavigatorFactory() {
    if (ZelService<IFormControllerFactory>::Find() == nullptr)
        ZelService<IFormControllerFactory>::Install(&WindowlessFormNavigators());
}
