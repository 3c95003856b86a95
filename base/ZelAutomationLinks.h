// Automation clients hold wrappers of model objects (the automation layer
// keeps them in its registry); a model object that dies, and a catalog
// that closes, tell that layer so that it cuts the wrappers off from their
// clients before the object is gone. Without the automation layer
// installed there are no wrappers and nothing to tell.
#pragma once

#include "ZelService.h"

class IAutomationObjectLinks {
public:
    virtual ~IAutomationObjectLinks() = default;
    // Disconnects every wrapper of pModel.
    virtual void ModelObjectGone(const void* pModel) = 0;
};

inline void ZelDropAutomationWrappers(const void* pModel) {
    if (IAutomationObjectLinks* pLinks = ZelService<IAutomationObjectLinks>::Find()) pLinks->ModelObjectGone(pModel);
}
