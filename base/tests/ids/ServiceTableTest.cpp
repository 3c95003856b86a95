#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BaseServices.h"
#include "NotBuilt.h"
#include "ZelAppContext.h"
#include "ZelDocumentServices.h"
#include "ZelMessagePump.h"
#include "ZelStatusBar.h"
#include "ZelAutomationLinks.h"
#include "ZelService.h"

namespace {

// Every listed service has a name of its own and a reason.
TEST(ServiceTable, ListedServicesAreNamedOnceWithAReason) {
    const ZelServiceTable& table = ZelServices();
    std::set<std::string> names;
    for (std::size_t nSlot = 0; nSlot < ZelServiceIds::kListedCount; ++nSlot) {
        ASSERT_NE(table.GetName(nSlot), nullptr);
        ASSERT_NE(table.GetReason(nSlot), nullptr) << table.GetName(nSlot);
        EXPECT_GT(std::string(table.GetReason(nSlot)).size(), 10u) << table.GetName(nSlot);
        EXPECT_TRUE(names.insert(table.GetName(nSlot)).second) << table.GetName(nSlot);
    }
    EXPECT_EQ(std::string(table.GetName(ZelServiceIds::IAutomationObjectLinks)), "IAutomationObjectLinks");
}

class RecordingLinks : public IAutomationObjectLinks {
public:
    void ModelObjectGone(const void* pModel) override { gone.push_back(pModel); }
    std::vector<const void*> gone;
};

// A listed service lives in its fixed slot, and nothing installed raises the
// not-built error that names it as a caller writes it.
TEST(ServiceTable, ListedServiceUsesItsSlotAndFailsLoudlyByName) {
    ASSERT_EQ(ZelService<IAutomationObjectLinks>::Find(), nullptr);
    try {
        ZelService<IAutomationObjectLinks>::Get();
        FAIL() << "no error";
    } catch (const ZelNotBuiltException& e) {
        EXPECT_EQ(std::string(e.GetFunction()), "ZelService<IAutomationObjectLinks>::Get()");
    }
    RecordingLinks links;
    ZelServiceScope<IAutomationObjectLinks> scope(&links);
    EXPECT_EQ(ZelServices().Find(ZelServiceIds::IAutomationObjectLinks), static_cast<void*>(&links));
    int model = 0;
    ZelDropAutomationWrappers(&model);
    ASSERT_EQ(links.gone.size(), 1u);
    EXPECT_EQ(links.gone[0], &model);
}

// The object base's services answer no headless stand-in of their own:
// with nothing installed each getter raises the not-built error naming its
// service; InstallBaseServices fills only what is empty, and a scope puts
// back what was installed before it.
template <class Service, class Getter>
void CheckLoudWhenNothingInstalled(Getter get, Service& own, const char* lpszName) {
    Service* pInstalled = ZelService<Service>::Find();
    ASSERT_NE(pInstalled, nullptr) << lpszName << ": the test main installs the base services";
    {
        ZelServiceScope<Service> nothing(nullptr);
        try {
            get();
            ADD_FAILURE() << lpszName << ": no error";
        } catch (const ZelNotBuiltException& e) {
            EXPECT_NE(std::string(e.GetFunction()).find(lpszName), std::string::npos) << e.GetFunction();
        }
        InstallBaseServices();
        EXPECT_EQ(get(), pInstalled) << lpszName;
    }
    {
        ZelServiceScope<Service> scope(&own);
        InstallBaseServices();
        EXPECT_EQ(get(), &own) << lpszName << ": installing again keeps what is there";
    }
    EXPECT_EQ(get(), pInstalled) << lpszName;
}

TEST(ServiceTable, BaseServicesFailLoudlyWhenNothingIsInstalled) {
    ZelAppContext app;
    ZelHeadlessMessagePump pump;
    ZelEmptyStatusBar bar;
    ZelDocumentServices documents;
    CheckLoudWhenNothingInstalled<ZelAppContext>([] { return GetZelApp(); }, app, "ZelAppContext");
    CheckLoudWhenNothingInstalled<IZelMessagePump>([] { return ZelGetMessagePump(); }, pump, "IZelMessagePump");
    CheckLoudWhenNothingInstalled<IZelStatusBar>([] { return ZelGetStatusBar(); }, bar, "IZelStatusBar");
    CheckLoudWhenNothingInstalled<ZelDocumentServices>([] { return ZelGetDocumentServices(); }, documents,
                                                       "ZelDocumentServices");
}

class IUnlistedOne {
public:
    virtual ~IUnlistedOne() = default;
};
class IUnlistedTwo {
public:
    virtual ~IUnlistedTwo() = default;
};

// A service the list does not name yet still works, on a slot of its own
// past the listed ones, named by a signature that holds its type and with
// no reason; every thread finds it in the same slot.
TEST(ServiceTable, UnlistedServicesClaimSlotsOfTheirOwn) {
    IUnlistedOne one;
    IUnlistedTwo two;
    ZelServiceScope<IUnlistedOne> firstScope(&one);
    ZelServiceScope<IUnlistedTwo> secondScope(&two);
    EXPECT_EQ(ZelService<IUnlistedOne>::Find(), &one);
    EXPECT_EQ(ZelService<IUnlistedTwo>::Find(), &two);

    const ZelServiceTable& table = ZelServices();
    std::vector<std::size_t> claimed;
    for (std::size_t nSlot = ZelServiceIds::kListedCount; nSlot < table.GetSlotsInUse(); ++nSlot) {
        const std::string name = table.GetName(nSlot);
        if (name.find("IUnlisted") == std::string::npos) continue;
        EXPECT_EQ(table.GetReason(nSlot), nullptr) << name;
        claimed.push_back(nSlot);
    }
    ASSERT_EQ(claimed.size(), 2u);
    EXPECT_NE(table.Find(claimed[0]), table.Find(claimed[1]));

    IUnlistedOne* pSeen = nullptr;
    std::thread reader([&] { pSeen = ZelService<IUnlistedOne>::Find(); });
    reader.join();
    EXPECT_EQ(pSeen, &one);
}

}  // namespace
