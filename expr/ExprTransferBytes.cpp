/*
 * Writes an expression to a memory file and reads it back, with both directions setting the same
 * archive mode around Serialize so that the formats match.
 */
#include "ExprTransferBytes.h"

#include <exception>

#include "ArchiveMode.h"
#include "AtExpr.h"
#include "CFile.h"
#include "MFCArchive.h"

ExprBytes StoreExpressionBytes(AtExpr& expression) {
    CMemFile file;
    {
        ArchiveModeScope mode(ZEL_ARCHIVE_TRANSFER);
        MFCArchive ar(&file, CArchive::store, 4096);
        expression.Serialize(ar);
        ar.Close();
    }
    // Fetched after the block above, because closing the archive flushes its buffer into the file.
    const BYTE* p = file.GetData();
    return ExprBytes(p, p + file.GetLength());
}

std::unique_ptr<AtExpr> LoadExpressionBytes(const ExprBytes& bytes) {
    if (bytes.empty()) return nullptr;
    auto pExpression = std::make_unique<AtExpr>();
    try {
        CMemFile file;
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.SeekToBegin();
        ArchiveModeScope mode(ZEL_ARCHIVE_TRANSFER);
        MFCArchive ar(&file, CArchive::load, 4096);
        pExpression->Serialize(ar);
        ar.Close();
    } catch (CException&) {
        // The unique_ptr frees the partly read expression, so callers get a whole one or null.
        return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
    return pExpression;
}
