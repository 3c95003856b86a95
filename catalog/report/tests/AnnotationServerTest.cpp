// The client of the optional annotation service: absent service, the
// service's own interface, its automation form, and the requests made for
// folder-tree nodes and query columns.
#include "catalog/report/AnnotationServer.h"

#include "catalog/model/AtDbCol.h"
#include "AtExpr.h"
#include "catalog/model/AtFolder.h"
#include "ZelSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <cstdlib>
#include <string>

namespace {

// What the test service last received ("path|text") and how often.
struct PluginProbe {
    // Opening a library that is already loaded gives the same loaded copy with its use count
    // raised, so the probe reads the very variables that the server's calls changed.
    explicit PluginProbe(const char* lpszPath) : m_handle(dlopen(lpszPath, RTLD_NOW)) {}
    ~PluginProbe() {
        if (m_handle != nullptr) dlclose(m_handle);
    }
    std::string Last() const {
        // The plugin exports this function under its plain C name, which is why a lookup by text
        // finds it. A missing export gives "?", which makes the comparison in a test fail instead
        // of calling a null pointer.
        auto pfn = reinterpret_cast<const char* (*)()>(dlsym(m_handle, "AnnotationTestLastRequest"));
        return pfn != nullptr ? pfn() : "?";
    }
    int Calls() const {
        // The plugin counts up from 0, so -1 cannot be mistaken for a real count.
        auto pfn = reinterpret_cast<int (*)()>(dlsym(m_handle, "AnnotationTestCallCount"));
        return pfn != nullptr ? pfn() : -1;
    }
    void* m_handle;
};

class AnnotationServerTest : public ::testing::Test {
protected:
    // The server is shared by the whole process. Dropping it here keeps a plugin bound by one test
    // from answering the requests of the next.
    void TearDown() override { ResetAnnotationServer(); }
    ZelRecordingPresenter m_presenter;
    // Takes the address of the presenter, so it must stay declared after it: members are destroyed
    // in reverse order, and the scope ends while the presenter still exists.
    ZelScopedMessagePresenter m_scope{&m_presenter};
};

TEST_F(AnnotationServerTest, AbsentServiceAnswersFalseQuietly) {
    ResetAnnotationServer();
    EXPECT_FALSE(SendAnnotationRequest("\\Sales", ""));
    // A server object exists even when no service could be bound; IsBound tells the two cases
    // apart, not a null pointer.
    AnnotationServer* pFirst = GetAnnotationServer();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_FALSE(pFirst->IsBound());
    // No second binding attempt, and no message at all.
    EXPECT_FALSE(SendAnnotationRequest("\\Sales", "x"));
    // The same pointer shows that the failed binding is remembered in the object and that the
    // second request did not replace it.
    EXPECT_EQ(GetAnnotationServer(), pFirst);
    EXPECT_TRUE(m_presenter.Boxes().empty());
    // A library that offers no service counts as absent too.
    const char* lpszBin = getenv("ZEL_BIN_DIR");
    // The test run has to set ZEL_BIN_DIR. Stopping here keeps the next line from building a
    // string from a null pointer.
    ASSERT_NE(lpszBin, nullptr);
    AnnotationServer notAService((std::string(lpszBin) + "/libZelSupport.so").c_str());
    EXPECT_FALSE(notAService.IsBound());
    EXPECT_FALSE(notAService.Send("\\Sales", ""));
    EXPECT_TRUE(m_presenter.Boxes().empty());
}

TEST_F(AnnotationServerTest, OwnInterfaceReceivesPathAndText) {
    AnnotationServer server(ZEL_ANNOTATION_CUSTOM_PLUGIN);
    ASSERT_TRUE(server.IsBound());
    EXPECT_FALSE(server.UsesDispatch());
    PluginProbe probe(ZEL_ANNOTATION_CUSTOM_PLUGIN);
    EXPECT_TRUE(server.Send("\\Sales\\Revenue", "Price * 2"));
    EXPECT_EQ(probe.Last(), "\\Sales\\Revenue|Price * 2");
    // A null text reaches the service as null, which the plugin records as "(null)". An empty text
    // would be recorded as "\Sales|" with nothing after the bar.
    EXPECT_TRUE(server.Send("\\Sales", nullptr));
    EXPECT_EQ(probe.Last(), "\\Sales|(null)");
    EXPECT_FALSE(server.Send("\\Fail", ""));  // refused by the service
}

TEST_F(AnnotationServerTest, AutomationOnlyServiceGetsPathFirst) {
    AnnotationServer server(ZEL_ANNOTATION_DISPATCH_PLUGIN);
    ASSERT_TRUE(server.IsBound());
    // This plugin refuses its own interface, so being bound at all means the server went on to the
    // automation form.
    EXPECT_TRUE(server.UsesDispatch());
    PluginProbe probe(ZEL_ANNOTATION_DISPATCH_PLUGIN);
    EXPECT_TRUE(server.Send("\\Sales", "text"));
    // The plugin reads the path from argument 1 and the text from argument 0. The right order here
    // therefore proves that the server passes the arguments last one first.
    EXPECT_EQ(probe.Last(), "\\Sales|text");
    EXPECT_FALSE(server.Send("\\Fail", "text"));
}

TEST_F(AnnotationServerTest, FolderNodesSendTheirBackslashPath) {
    AtCatList list;
    list.SetTimeStamp(CTime(1000));
    auto* pSales = new AtFolder(nullptr, "Sales", 0);
    list.AddChild(pSales);
    auto* pCustomers = new AtFolder(nullptr, "Customers", 0);
    pSales->AddChild(pCustomers);

    CString path, text;
    GetAnnotationRequest(pSales, path, text);
    // The list at the top of the tree adds no name of its own, so a top folder's path is one
    // backslash and its name.
    EXPECT_EQ(path, "\\Sales");
    EXPECT_TRUE(text.IsEmpty());
    GetAnnotationRequest(pCustomers, path, text);
    EXPECT_EQ(path, "\\Sales\\Customers");

    ResetAnnotationServer(ZEL_ANNOTATION_CUSTOM_PLUGIN);
    PluginProbe probe(ZEL_ANNOTATION_CUSTOM_PLUGIN);
    // The plugin's counter lives as long as the library stays loaded and may already have been
    // raised, so only the difference is checked.
    const int nBefore = probe.Calls();
    EXPECT_TRUE(RequestAnnotation(pCustomers));
    EXPECT_EQ(probe.Calls(), nBefore + 1);
    // A folder sends an empty text and not a null one, hence nothing after the bar.
    EXPECT_EQ(probe.Last(), "\\Sales\\Customers|");
}

TEST_F(AnnotationServerTest, ExpressionsSendTheirDefinitionText) {
    AtExpr item(new AtDbCol("AMOUNT", 4), nullptr, "Revenue", 0);
    CString definition;
    item.GetDefinitionText(definition);

    CString path, text;
    GetColumnAnnotationRequest(&item, "Revenue", path, text);
    // A query column is named by the given name alone, without a leading backslash, unlike a node
    // of the folder tree.
    EXPECT_EQ(path, "Revenue");
    EXPECT_EQ(text, definition);
    GetColumnAnnotationRequest(nullptr, "Loose", path, text);
    EXPECT_EQ(path, "Loose");
    // The text still held the definition from the call before, so this also shows that the request
    // clears what it does not fill.
    EXPECT_TRUE(text.IsEmpty());

    // As an item of the folder tree, under its folder.
    auto* pNode = dynamic_cast<AtNode*>(static_cast<CObject*>(&item));
    if (pNode == nullptr) GTEST_SKIP() << "expressions are not tree nodes in this build";
    AtCatList list;
    list.SetTimeStamp(CTime(1000));
    auto* pSales = new AtFolder(nullptr, "Sales", 0);
    list.AddChild(pSales);
    pNode->SetParent(pSales);
    GetAnnotationRequest(pNode, path, text);
    // The list is declared after the item and is destroyed before it. Clearing the link keeps the
    // item from pointing at a parent from a tree that is already gone.
    pNode->SetParent(nullptr);
    EXPECT_EQ(path, "\\Sales\\Revenue");
    EXPECT_EQ(text, definition);
}

}  // namespace
