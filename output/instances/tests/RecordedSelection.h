// A selection for the instance tests: what the instances added, in order.
#pragma once

#include <utility>
#include <vector>

#include "output/instances/InRepObj.h"

struct RecordedSelection : IInstanceSelection {
    void AddObject(AtRepObj* pObject) override { objects.push_back(pObject); }
    void AddInstance(AtRepObj* pObject, DWORD dwKey) override { instances.emplace_back(pObject, dwKey); }
    bool IsEmpty() const override { return objects.empty() && instances.empty(); }
    void MarkRowSelection() override { bRows = true; }
    std::vector<AtRepObj*> objects;
    std::vector<std::pair<AtRepObj*, DWORD>> instances;
    bool bRows = false;
};
