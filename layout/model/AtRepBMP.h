// AtRepBMP: a picture in a report layout. It shows a DIB from one of three
// sources:
//   0 a bitmap file named by a path (loaded at the first formatting and
//     kept as a transient entry of the report's bitmap library);
//   1 a stored entry of the bitmap library (the bitmap lives in the report
//     file);
//   2 row by row, a bitmap file whose name is the value of a query column,
//     looked for in a folder (each distinct value one transient entry, owned
//     by this picture and shared by the instances that show it).
// Every instance only refers to a library entry; the library (BMPLib) is
// the report frame's and outlives its pictures.
//
// A column value names a file only when it is a bare file name: no folder
// separators, not "." or "..", no control characters. It is joined to the
// folder and loaded from there only: a value can never reach outside the
// folder, nor make the picture search other folders for it.
//
// The picture counts as one use of the entry it holds (kind 1, and the
// cached entry of kind 0), given back in its destructor. The entry is the
// library's; only an entry that the picture's own record made when it was
// read is the picture's, until the report's library takes it.
//
// Stored form (after the report-object part): the scale mode and the
// keep-aspect option (16 bits each; reports of build 15110 and older have
// no option: it reads as 0, stretch), the source kind (16 bits), then kind
// 0 the path; kind 1 the entry (an object reference; its address in the
// in-memory modes that share the report's library) and the path; kind 2
// the folder and the column mediator (before build 15883 the query column).
//
// User-interface thread only.
#pragma once

#include "layout/model/AtRepObj.h"
#include "platform/gdi/bitmap/DibBlock.h"

#include <string>

class BMPEntry;
class BMPLib;
class FileLocation;

enum PictureSourceKind : int {
    PICTURE_SOURCE_FILE = 0,
    PICTURE_SOURCE_LIBRARY = 1,
    PICTURE_SOURCE_COLUMN = 2,
};

// TRUE when the text names a file and nothing else: not empty, no "\" or
// "/", not "." or "..", no control characters.
BOOL IsBarePictureFileName(const CString& name);
// The path of the file that a column value names inside the folder: the
// value with ".bmp" added when it has no period, joined to the folder (the
// program's folder when the folder is empty; a stored Windows-form folder
// is mapped to the system's form). FALSE, and an empty path, for a value
// that is no bare file name.
BOOL MakeColumnPicturePath(const CString& value, const CString& folder, std::string& rPath);

// The page of the picture sheet that a newly placed picture opens on: its
// source.
constexpr int kPictureSheetSourcePage = 10026;

class AtRepBMP : public AtRepObj {
    DECLARE_SERIAL(AtRepBMP)
public:
    // For reading: the defaults (file source, scaled, keeping the aspect).
    AtRepBMP();
    // Placed by the user: the size, the picture's default name and the
    // preferences' picture border.
    explicit AtRepBMP(const SIZE& size);
    // A pasted or dropped bitmap that is already an entry of the library:
    // the picture is one more use of it and takes the bitmap's measured
    // size on the DC.
    AtRepBMP(BMPEntry* pEntry, CDC* pDC);
    ~AtRepBMP() override;

    void Serialize(MFCArchive& ar) override;

    BOOL HasBackground() override { return FALSE; }
    // The picture instance, showing the row's entry (see the .cpp).
    InRepObj* CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int nPagingMode,
                             int nExtra) override;
    // The size of the row's bitmap on the DC, 0 x 0 without one.
    void GetExtent(CDC* pDC, DWORD dwRow, BOOL bMeasureWidth, BOOL bMeasureHeight, SIZE& rSize) override;
    BOOL IsPicture() override { return TRUE; }
    int GetPictureMode() override { return m_nScaleMode; }
    void SetPictureMode(int nMode) override { m_nScaleMode = nMode; }
    int GetPictureOption() override { return m_nKeepAspect; }
    void SetPictureOption(int nOption) override { m_nKeepAspect = nOption; }
    // The picture's property sheet (not built yet).
    BOOL PromptForQuery(IReportViewState* pView, const RECT& rect, AtFrame* pParent) override;
    BOOL AcceptsKindCode(int nCode) override { return nCode == 2 || nCode == 8; }
    BOOL RemoveColumnReferences(const QMedList& removed, CObList& second, BOOL bDelete) override;
    using AtRepObj::CollectColumnMediators;
    void CollectColumnMediators(QMedList& list, BOOL bConditions, int nKeepDuplicates) override;
    void Accept(ReportObjectVisitor& visitor) override;
    BiDirReportObjectIter* CreateChildIterator() override;
    void ResetBorder() override;
    void ResetPattern() override {}
    void RemapReferencesDeep(ReportColumnRemap& map) override;
    BOOL IsStretchable() override { return m_nSource == PICTURE_SOURCE_COLUMN; }
    BOOL IsHorizontalModeAllowed(int nMode) override;
    BOOL IsVerticalModeAllowed(int nMode) override;
    // A picture of a column gives way to a copy that shows the column the
    // map gives for its own (none when the map holds no new column for it);
    // other pictures only remap their conditions.
    void MakeCopiesForQuery(ReportColumnFanOut& map, CObList& copies) override;

    // ---- the bitmap ----
    // The row's bitmap, or null: a library entry's (not the caller's), or one
    // loaded for the call, which rLoaded then owns.
    const DibBlock* GetDib(DWORD dwRow, DibBlockPtr& rLoaded);
    // The bitmap's pixel size in logical units of the DC (one bitmap pixel
    // per device pixel); with a null bitmap that of row 0. FALSE when there
    // is no bitmap.
    BOOL MeasureDib(CDC* pDC, SIZE& rSize, const DibBlock* pDib);
    // The bitmap file the path names, found as the report finds the files it
    // names (its file location; without a report, from the path alone); null
    // when it is not found or is no bitmap file this program shows.
    DibBlockPtr LoadDibFromFile(const CString& path);
    // The column's value in the row in the format "General"; empty without
    // a column. (Virtual so that tests can give values without a query.)
    virtual void GetColumnValueText(DWORD dwRow, CString& rText);

    // The property sheet's change of source: a file (bUseFile) kept as its
    // path, or taken into the library as a stored entry (bAddToLibrary); or
    // else the column's values as file names in the folder. Nothing happens
    // when that is the current source. Answers TRUE when the picture gave
    // back the entry it held (the views are then told that it changed).
    BOOL ApplySource(BOOL bUseFile, const CString& path, BOOL bAddToLibrary, const ReportQColMediator& column,
                     const CString& folder);

    // ---- plain members ----
    int GetSourceKind() const { return m_nSource; }
    const CString& GetPath() const { return m_path; }
    const CString& GetFolder() const { return m_folder; }
    BMPEntry* GetEntry() const { return m_pEntry; }
    // The entry (not owned) that the picture holds from now on; the caller
    // has counted the picture's use of it.
    void SetEntry(BMPEntry* pEntry) { m_pEntry = pEntry; }
    // After reading: an entry that the picture's own record made (the stored
    // library lacked it) goes into the report's library, which owns it from
    // then on. The report frame calls this for every picture it read.
    void JoinLibrary(BMPLib& library);
    // A pasted picture: the bitmap becomes a stored library entry of its
    // own (one use), which joins the report's library when the picture is
    // placed (JoinLibrary) and goes with the picture when it is not.
    void TakePastedBitmap(DibBlockPtr pBitmap);
    // TRUE while the picture owns its entry (read, and no library took it).
    BOOL OwnsEntry() const { return m_bOwnsEntry; }
    const ReportQColMediator& GetColumnMediator() const { return *m_pColumn; }

private:
    // The entry that the instance for the row shows, made or shared in the
    // library (see the .cpp); null without a bitmap. pSize receives the
    // instance's size when a grow mode takes the bitmap's.
    BMPEntry* ResolveEntryForRow(CDC* pDC, DWORD dwRow, BMPLib* pLibrary, SIZE& rSize, BOOL& rbSized);
    void ReleaseHeldEntry();
    // Gives back the picture's use of its entry (deleting an entry of its
    // own) and forgets it.
    void DropEntry();

    int m_nSource = PICTURE_SOURCE_FILE;
    int m_nScaleMode = 1;
    int m_nKeepAspect = 1;
    CString m_path;
    BMPEntry* m_pEntry = nullptr;  // one use counted; owned only with m_bOwnsEntry
    bool m_bOwnsEntry = false;
    ReportQColMediator* m_pColumn = nullptr;  // owned, never null
    CString m_folder;
};
