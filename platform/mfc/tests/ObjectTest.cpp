// Runtime classes, the class registry and the exception classes.
#include "CArchive.h"
#include "CFile.h"
#include "CObject.h"
#include "Exceptions.h"
#include "Geometry.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cerrno>
#include <cstring>

#include <memory>

namespace {

// Three levels of runtime support, each class deriving from the one before: type information only,
// then creation by CreateObject, then storing in archives. The macros record the bare class name
// as text, so the unnamed namespace does not appear in it.
class ObjBase : public CObject {
    DECLARE_DYNAMIC(ObjBase)
};
IMPLEMENT_DYNAMIC(ObjBase, CObject)

class ObjMade : public ObjBase {
    DECLARE_DYNCREATE(ObjMade)
};
IMPLEMENT_DYNCREATE(ObjMade, ObjBase)

class ObjStored : public ObjMade {
    DECLARE_SERIAL(ObjStored)
};
// The last argument is the schema number, which the test below reads back as m_wSchema.
IMPLEMENT_SERIAL(ObjStored, ObjMade, 1)

}  // namespace

TEST(RuntimeClass, RecordsKindsAndCreation) {
    const CRuntimeClass* c = RUNTIME_CLASS(ObjStored);
    EXPECT_STREQ(c->m_lpszClassName, "ObjStored");
    EXPECT_EQ(c->m_nObjectSize, static_cast<int>(sizeof(ObjStored)));
    EXPECT_EQ(c->m_wSchema, 1u);
    EXPECT_EQ(c->m_pBaseClass, RUNTIME_CLASS(ObjMade));
    // 0xFFFF marks a class that cannot be serialized. IsSerializable answers FALSE for ObjMade
    // below because it has this mark too.
    EXPECT_EQ(RUNTIME_CLASS(ObjBase)->m_wSchema, 0xFFFFu);
    // A class with type information only has no creation function, so the answer is null instead
    // of an object.
    EXPECT_EQ(RUNTIME_CLASS(ObjBase)->CreateObject(), nullptr);

    // CreateObject answers a heap object that belongs to the caller, so it goes straight into a
    // unique_ptr.
    std::unique_ptr<CObject> made(RUNTIME_CLASS(ObjMade)->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(ObjMade));
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(ObjBase)));
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CObject)));
    // The kind check walks from the object's own class up to its bases, so a class derived from
    // ObjMade does not match.
    EXPECT_FALSE(made->IsKindOf(RUNTIME_CLASS(ObjStored)));
    EXPECT_FALSE(made->IsSerializable());
    // A downcast to a class the object is not gives null, so the result has to be tested before
    // use.
    EXPECT_EQ(DYNAMIC_DOWNCAST(ObjStored, made.get()), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(ObjBase, made.get()), made.get());
    ObjStored s;
    EXPECT_TRUE(s.IsSerializable());
    EXPECT_TRUE(RUNTIME_CLASS(CCmdTarget)->IsDerivedFrom(RUNTIME_CLASS(CObject)));
    EXPECT_TRUE(RUNTIME_CLASS(CArchiveException)->IsDerivedFrom(RUNTIME_CLASS(CException)));
}

TEST(RuntimeClass, RegistryFindsByNameAndKeepsTheFirstOfTwins) {
    EXPECT_EQ(CRuntimeClass::FromName("ObjStored"), RUNTIME_CLASS(ObjStored));
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));
    EXPECT_EQ(CRuntimeClass::FromName("CMemFile"), RUNTIME_CLASS(CMemFile));
    // Names are compared with case, and a null name is answered with null.
    EXPECT_EQ(CRuntimeClass::FromName("objstored"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);

    // The registry keeps the address and does not copy the record, as the lookup of &twin below
    // shows. The record must therefore outlive its registration, hence static.
    static CRuntimeClass twin = {"ObjStored", 1, 0, nullptr, RUNTIME_CLASS(CObject)};
    CRuntimeClass::Register(&twin);
    EXPECT_EQ(CRuntimeClass::FromName("ObjStored"), RUNTIME_CLASS(ObjStored));
    CRuntimeClass::Unregister(RUNTIME_CLASS(ObjStored));
    EXPECT_EQ(CRuntimeClass::FromName("ObjStored"), &twin);  // the twin takes over
    // The real class goes back in before the twin leaves, so the name stays registered throughout.
    // The registry is shared by the whole test program and has to end up as it began.
    CRuntimeClass::Register(RUNTIME_CLASS(ObjStored));
    CRuntimeClass::Unregister(&twin);
    EXPECT_EQ(CRuntimeClass::FromName("ObjStored"), RUNTIME_CLASS(ObjStored));
}

TEST(RuntimeClass, ClassesOfALoadedLibraryComeAndGo) {
    EXPECT_EQ(CRuntimeClass::FromName("PluginWidget"), nullptr);
    // Loading the library runs its static initialisers, which register its classes; the name was
    // unknown just before.
    void* lib = dlopen(ZEL_MFC_TEST_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    // This record lies in the library's memory, so c must not be used after dlclose.
    CRuntimeClass* c = CRuntimeClass::FromName("PluginWidget");
    ASSERT_NE(c, nullptr);
    // An object of the library's class travels through an archive by name.
    CMemFile f;
    {
        // The archive is declared after the object and is therefore destroyed first, which flushes
        // it into f before the rewind below. The block also ends the object's life while the
        // library with its destructor is still loaded.
        std::unique_ptr<CObject> w(c->CreateObject());
        CArchive ar(&f, CArchive::store);
        ar << w.get();
    }
    f.SeekToBegin();
    {
        CArchive ar(&f, CArchive::load);
        // A null argument accepts an object of whatever class the archive names. The class is
        // looked up by name, and the new object belongs to the caller.
        std::unique_ptr<CObject> back(ar.ReadObject(nullptr));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetRuntimeClass(), c);
    }
    // Unloading must take the library's classes out of the registry; otherwise a later lookup
    // would follow a pointer into unmapped memory.
    dlclose(lib);
    EXPECT_EQ(CRuntimeClass::FromName("PluginWidget"), nullptr);
}

TEST(Exceptions, ThrownByValueCaughtByReference) {
    try {
        AfxThrowArchiveException(CArchiveException::badClass, "C:\\data\\x.zrp");
    } catch (CException& e) {
        // The handler catches by reference to the base, so the thrown object keeps its real type
        // and the cast can recover it.
        auto* ae = dynamic_cast<CArchiveException*>(&e);
        ASSERT_NE(ae, nullptr);
        EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(CArchiveException)));
        EXPECT_EQ(ae->m_cause, 6);
        char buf[16];
        EXPECT_TRUE(e.GetErrorMessage(buf, sizeof buf));
        // The 16 bytes include the terminator, which leaves 15 characters of the message.
        EXPECT_EQ(std::strlen(buf), 15u);  // truncated to the buffer
        // The report is not limited by buf, so the file name at the end of the path is still found
        // in it.
        EXPECT_NE(e.ReportError().Find("x.zrp"), -1);
    }
    try {
        // The cause and the system's own error number are separate values: diskFull is 13, while
        // 28 is passed through unchanged.
        AfxThrowFileException(CFileException::diskFull, 28, "out.zrp");
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, 13);
        EXPECT_EQ(e.m_lOsError, 28);
        EXPECT_EQ(e.m_strFileName, "out.zrp");
    }
    EXPECT_THROW(AfxThrowUserException(), CUserException);
    EXPECT_THROW(AfxThrowMemoryException(), CException);
    EXPECT_EQ(CFileException::ErrnoToException(ENOENT), CFileException::fileNotFound);
    EXPECT_EQ(CFileException::ErrnoToException(ENOSPC), CFileException::diskFull);
}

TEST(Geometry, RectangleArithmetic) {
    CRect r(10, 20, 30, 60);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 40);
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(30, 20)));  // right edge excluded
    // Left and right, and top and bottom, are swapped, so the width is -20 and the rectangle
    // counts as empty until NormalizeRect exchanges the sides.
    CRect n(30, 60, 10, 20);
    EXPECT_TRUE(n.IsRectEmpty());
    n.NormalizeRect();
    EXPECT_EQ(n, r);
    CRect i;
    // Takes the larger of the left and top edges and the smaller of the right and bottom ones: 25,
    // 20, 30, 25.
    EXPECT_TRUE(i.IntersectRect(r, CRect(25, 0, 100, 25)));
    EXPECT_EQ(i, CRect(25, 20, 30, 25));
    // Both share the edge x = 30, which leaves no width. The result is FALSE and i is reset to
    // zeros, so its earlier value is lost.
    EXPECT_FALSE(i.IntersectRect(r, CRect(30, 20, 40, 60)));  // touching only
    EXPECT_TRUE(i.IsRectNull());
    CRect u;
    // An empty rectangle is left out of the union; otherwise its corner at 0, 0 would stretch the
    // result.
    EXPECT_TRUE(u.UnionRect(r, CRect()));
    EXPECT_EQ(u, r);
    EXPECT_TRUE(u.UnionRect(r, CRect(0, 0, 1, 1)));
    EXPECT_EQ(u, CRect(0, 0, 30, 60));
    r.OffsetRect(-10, -20);
    EXPECT_EQ(r.TopLeft(), CPoint(0, 0));
    // Each side moves outwards, so 0, 0, 20, 40 becomes 2 wider and 4 higher.
    r.InflateRect(1, 2);
    EXPECT_EQ(r, CRect(-1, -2, 21, 42));
    EXPECT_EQ(r + CPoint(1, 2), CRect(0, 0, 22, 44));
    EXPECT_EQ(CPoint(5, 5) - CPoint(2, 3), CSize(3, 2));
    EXPECT_EQ((r & CRect(0, 0, 5, 5)), CRect(0, 0, 5, 5));
    // The union is the smallest rectangle around both, so it also covers the gap between them.
    EXPECT_EQ((CRect(0, 0, 1, 1) | CRect(2, 2, 3, 3)), CRect(0, 0, 3, 3));
}
