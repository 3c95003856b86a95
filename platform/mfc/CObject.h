// Root of the framework's object model: CObject with its runtime-class
// information (CRuntimeClass), the class registry that finds a class by the
// name stored in a file, and the DECLARE_/IMPLEMENT_ macro families.
//
// The registry is one table per process, kept inside the ZelMfc shared
// library, so classes of every loaded library are found by name. The
// IMPLEMENT_* macros register their class while the library is initialised
// and remove it again when the library is unloaded (dlclose). A name that is
// registered twice keeps the first registration; the second is remembered and
// takes over only when the first goes away.
#pragma once

#include "AfxDebug.h"
#include "wintypes.h"

#include <string>

class CObject;
class CArchive;
class CDumpContext;

// Stored schema number of a class that can not be written to an archive.
constexpr UINT ZEL_NOT_SERIALIZABLE_SCHEMA = 0xFFFF;
// Schema flag of a class that reads older schema numbers itself (it asks the
// archive with CArchive::GetObjectSchema).
#ifndef VERSIONABLE_SCHEMA
#define VERSIONABLE_SCHEMA (0x80000000u)
#endif

// Runtime-class information. An aggregate, so that every class's record is
// initialised as constant data before any code runs.
struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                     // 0xFFFF: not serializable; VERSIONABLE_SCHEMA bit may be set
    CObject* (*m_pfnCreateObject)();    // null: no dynamic creation
    CRuntimeClass* m_pBaseClass;        // null only for CObject

    // A new object of this class, or null when the class has no creation
    // function. Allocation failure throws CMemoryException.
    CObject* CreateObject() const;
    // TRUE when this class is pBaseClass or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
    // The schema without the versionable flag.
    UINT GetSchemaNumber() const { return m_wSchema & ~VERSIONABLE_SCHEMA; }
    BOOL IsVersionable() const { return (m_wSchema & VERSIONABLE_SCHEMA) != 0; }

    // The registered class of that exact (case-sensitive) name, or null.
    static CRuntimeClass* FromName(const char* lpszClassName);
    // Registry maintenance; used by the IMPLEMENT_* macros.
    static void Register(CRuntimeClass* pClass);
    static void Unregister(CRuntimeClass* pClass);
};

// A static object of this type registers one class for as long as the
// library that defines it stays loaded.
class CRuntimeClassRegistration {
public:
    explicit CRuntimeClassRegistration(CRuntimeClass* pClass) : m_pClass(pClass) { CRuntimeClass::Register(pClass); }
    ~CRuntimeClassRegistration() { CRuntimeClass::Unregister(m_pClass); }
    CRuntimeClassRegistration(const CRuntimeClassRegistration&) = delete;
    CRuntimeClassRegistration& operator=(const CRuntimeClassRegistration&) = delete;

private:
    CRuntimeClass* m_pClass;
};

// Diagnostic dump target. Collects text in memory; nothing is shown.
class CDumpContext {
public:
    CDumpContext& operator<<(const char* lpsz);
    CDumpContext& operator<<(const void* lp);
    CDumpContext& operator<<(int n);
    CDumpContext& operator<<(unsigned int n);
    CDumpContext& operator<<(long n);
    CDumpContext& operator<<(unsigned long n);
    CDumpContext& operator<<(double d);
    CDumpContext& operator<<(const CObject* pOb);
    CDumpContext& operator<<(const CObject& ob);
    int GetDepth() const { return m_nDepth; }
    void SetDepth(int nNewDepth) { m_nDepth = nNewDepth; }
    void Flush() {}
    // The text dumped so far.
    const char* GetText() const { return m_text.c_str(); }

private:
    int m_nDepth = 0;
    std::string m_text;
};
extern CDumpContext afxDump;

class CObject {
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    // Tells the archives reading on this thread that the object is gone
    // (see CArchive: their load tables never answer a freed object).
    virtual ~CObject();
    // Writes or reads the object's members; the root has none. A class
    // overrides DoSerialize: Serialize itself is not virtual, so that a
    // class with a serializer of its own archive type (Serialize(MFCArchive&)
    // of the object base) hides no virtual function by it.
    void Serialize(CArchive& ar) { DoSerialize(ar); }
    virtual void DoSerialize(CArchive& ar);
    virtual void AssertValid() const {}
    virtual void Dump(CDumpContext& dc) const;

    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    BOOL IsSerializable() const;

    static CRuntimeClass classCObject;
    static CRuntimeClass* GetThisClass() { return &classCObject; }

protected:
    CObject() = default;
    // Copies are allowed for derived classes (they copy their own members);
    // a CObject on its own is never copied.
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// Reads one object of (a class derived from) pClass; the IMPLEMENT_SERIAL
// extraction operators call it so that this header needs no CArchive.
CObject* AfxReadObjectFromArchive(CArchive& ar, const CRuntimeClass* pClass);
// The object as the class asked for, or null when it is not of that kind.
CObject* AfxDynamicDownCast(const CRuntimeClass* pClass, CObject* pObject);
const CObject* AfxDynamicDownCast(const CRuntimeClass* pClass, const CObject* pObject);

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                     \
public:                                                 \
    static CRuntimeClass class##class_name;             \
    static CRuntimeClass* GetThisClass() { return &class##class_name; } \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                   \
    DECLARE_DYNAMIC(class_name)                         \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name)                      \
    DECLARE_DYNCREATE(class_name)                       \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define ZEL_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)        \
    CRuntimeClass class_name::class##class_name = {                                     \
        #class_name, static_cast<int>(sizeof(class_name)), (wSchema), (pfnNew),         \
        RUNTIME_CLASS(base_class_name)};                                                \
    static const CRuntimeClassRegistration zelClassRegistration_##class_name(           \
        RUNTIME_CLASS(class_name));                                                     \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    ZEL_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                \
    CObject* class_name::CreateObject() { return new class_name; }                      \
    ZEL_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                          \
    CObject* class_name::CreateObject() { return new class_name; }                      \
    ZEL_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject) \
    [[maybe_unused]] CArchive& operator>>(CArchive& ar, class_name*& pOb) {             \
        pOb = static_cast<class_name*>(AfxReadObjectFromArchive(ar, RUNTIME_CLASS(class_name))); \
        return ar;                                                                      \
    }

// Checked downcasts: DYNAMIC_DOWNCAST answers null for an object of another
// kind; STATIC_DOWNCAST trusts the caller.
#define DYNAMIC_DOWNCAST(class_name, object) \
    (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), (object))))
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))

// Base of the classes that receive commands. Nothing of message routing is
// needed by the model code.
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
};
