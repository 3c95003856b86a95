/*
 * Holds the description of a batch run, turns it into a flat byte stream and back, and gives
 * automation clients access to its fields. Writer and Reader know how single values are encoded,
 * CBatchStream knows the order of the fields. The stream has no tags or field names, so Write and
 * Read must handle the same fields in the same order and widths. Save returns the stream,
 * GetRepresentation puts it in a temporary file, and Load takes a stream over only once it has
 * been read to the last field. The dispatch table binds most properties to small accessor
 * templates that take the field as a parameter.
 */
#include "AutoBatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "AutoErrors.h"
#include "AutoVariant.h"
#include "ZelProduct.h"
#include "ZelTextIds.h"

namespace {

constexpr WORD kFormatWord = 1;
// The block is the version text of 12 bytes and a 16-bit record version: 12 + 2 = 14. A change to
// the text length has to change this as well.
constexpr WORD kBlockLength = 14;
constexpr size_t kVersionTextLength = 12;

// The little-endian writer of the stream form.
class Writer {
public:
    void U16(unsigned n) { Bytes(n, 2); }
    void U32(unsigned long n) { Bytes(n, 4); }
    // Copies the bits as they lie in memory, with no rounding through text, so F64 of the Reader
    // gets back exactly the same number on a machine of the same byte order.
    void F64(double d) {
        unsigned char raw[8];
        std::memcpy(raw, &d, 8);
        m_out.append(reinterpret_cast<const char*>(raw), 8);
    }
    // The archive form: a length below 255 in one byte, up to 65534 after
    // 0xFF in 16 bits, longer after 0xFF 0xFFFF in 32 bits.
    void Text(const CString& text) {
        // Lengths 255 and 65535 take the next longer form, because their bytes serve as the marks.
        // A text of 254 begins with FE, one of 255 with FF FF 00, one of 300 with FF 2C 01, and
        // one of 65535 with FF FF FF FF FF 00 00.
        const size_t n = static_cast<size_t>(text.GetLength());
        if (n < 255) {
            Bytes(n, 1);
        } else if (n < 0xFFFF) {
            Bytes(0xFF, 1);
            U16(static_cast<unsigned>(n));
        } else {
            Bytes(0xFF, 1);
            U16(0xFFFF);
            U32(static_cast<unsigned long>(n));
        }
        m_out.append(text.GetString(), n);
    }
    void Raw(const char* p, size_t n) { m_out.append(p, n); }
    // Moves the buffer out, so it is the last call on a writer.
    std::string Take() { return std::move(m_out); }

private:
    // Lowest byte first; bits above nBytes are dropped. For example, 300 in two bytes gives 2C 01.
    void Bytes(unsigned long long n, int nBytes) {
        for (int i = 0; i < nBytes; ++i) m_out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    }
    std::string m_out;
};

// The reader: every read checks the bytes that remain; a short stream
// throws Short.
class Reader {
public:
    // Carries no data: Load needs to know only that the stream ended too early.
    struct Short {};
    // Keeps a reference, not a copy, so the string must outlive the reader.
    explicit Reader(const std::string& in) : m_in(in) {}
    unsigned U16() { return static_cast<unsigned>(Bytes(2)); }
    unsigned long U32() { return static_cast<unsigned long>(Bytes(4)); }
    double F64() {
        Need(8);
        double d = 0;
        std::memcpy(&d, m_in.data() + m_pos, 8);
        m_pos += 8;
        return d;
    }
    CString Text() {
        size_t n = static_cast<size_t>(Bytes(1));
        // Undoes the three length forms of Writer::Text. A first byte of FF is never itself a
        // length, and neither is FFFF in the 16-bit form.
        if (n == 0xFF) {
            n = static_cast<size_t>(Bytes(2));
            if (n == 0xFFFF) n = static_cast<size_t>(Bytes(4));
        }
        // The length comes from the stream, so it is checked against the bytes left before a text
        // is built from it.
        Need(n);
        CString text(m_in.data() + m_pos, static_cast<int>(n));
        m_pos += n;
        return text;
    }
    std::string Raw(size_t n) {
        Need(n);
        std::string s = m_in.substr(m_pos, n);
        m_pos += n;
        return s;
    }
    // A count of entries of at least nMinBytes each that the rest can hold.
    unsigned long Count(size_t nMinBytes) {
        // Stops a damaged count before a loop runs on it. With 10 bytes left and entries of at
        // least 2 bytes, a count of 5 passes and 6 throws; zero always passes. nMinBytes must not
        // be zero, as it is the divisor.
        const unsigned long n = U32();
        if (n > (m_in.size() - m_pos) / nMinBytes) throw Short{};
        return n;
    }

private:
    void Need(size_t n) const {
        // Compares with the bytes left instead of adding n to the position, since that sum could
        // overflow for a huge n. The position never passes the size, so the subtraction cannot
        // wrap.
        if (n > m_in.size() - m_pos) throw Short{};
    }
    unsigned long long Bytes(int nBytes) {
        Need(static_cast<size_t>(nBytes));
        unsigned long long n = 0;
        // The cast to unsigned char comes first because a plain char may be signed: 0x80 would
        // otherwise widen to a negative number and set all the higher bits.
        for (int i = 0; i < nBytes; ++i) n |= static_cast<unsigned long long>(static_cast<unsigned char>(m_in[m_pos + i])) << (8 * i);
        m_pos += static_cast<size_t>(nBytes);
        return n;
    }
    const std::string& m_in;
    size_t m_pos = 0;
};

}  // namespace

// The stream form of a description and of its prompt answers.
class CBatchStream {
public:
    // The flag for use values is always written, and ReadAnswer expects it from record version 3
    // on.
    static void WriteAnswer(Writer& w, const CBatchedPromptValue& a) {
        w.U32(static_cast<unsigned long>(a.m_nKind));
        w.Text(a.m_name);
        w.Text(a.m_valueText);
        w.U32(static_cast<unsigned long>(a.m_nPromptType));
        w.U32(a.m_bHasUseValues ? 1 : 0);
        w.U32(a.m_values.size());
        for (size_t i = 0; i < a.m_values.size(); ++i) {
            w.Text(a.m_values[i]);
            // Values and use values go out in pairs. With three values and one use value, the
            // second and third pair get an empty text, so the reader never loses its place.
            if (a.m_bHasUseValues) w.Text(i < a.m_useValues.size() ? a.m_useValues[i] : CString());
        }
    }

    // Appends to the value lists, so the answer passed in must have empty ones. The kind read here
    // replaces the one it was constructed with.
    static void ReadAnswer(Reader& r, CBatchedPromptValue& a, unsigned nVersion) {
        a.m_nKind = static_cast<int>(r.U32());
        a.m_name = r.Text();
        a.m_valueText = r.Text();
        a.m_nPromptType = static_cast<long>(r.U32());
        // For a version below 3 the && stops before U32, so no bytes are taken for a flag that
        // such a stream does not hold.
        a.m_bHasUseValues = nVersion >= 3 && r.U32() != 0 ? TRUE : FALSE;
        // A text takes at least its one length byte, and a pair of texts takes two.
        const unsigned long nValues = r.Count(a.m_bHasUseValues ? 2 : 1);
        for (unsigned long i = 0; i < nValues; ++i) {
            a.m_values.push_back(r.Text());
            if (a.m_bHasUseValues) a.m_useValues.push_back(r.Text());
        }
    }

    static std::string Write(const CBatchDescription& d) {
        Writer w;
        w.U16(kFormatWord);
        w.U16(kBlockLength);
        char version[kVersionTextLength] = {};
        // The array starts as zeros, so a shorter version text is padded. One of 12 characters or
        // more fills it with no terminating zero, which is why it is written with a fixed length
        // and not as a C string.
        std::strncpy(version, ZelGetVersionText(), kVersionTextLength);
        w.Raw(version, kVersionTextLength);
        // Must be 3 or more, since WriteAnswer writes the flag that readers look for only from
        // that version on.
        w.U16(CBatchDescription::kPromptRecordVersion);
        w.Text(d.m_fileName);
        w.U32(d.m_dwRestrictions);
        w.U32(d.m_answers.size());
        for (const auto& [name, pAnswer] : d.m_answers) {
            // The map key goes first and the answer then writes its own name too, so the name of
            // an answer is normally in the stream twice; Read takes both.
            w.Text(CString(name.c_str()));
            WriteAnswer(w, *pAnswer);
        }
        w.Text(d.m_sql);
        w.Text(d.m_resultTable);
        w.Text(d.m_overflowMapping);
        w.U32(d.m_errors.size());
        for (const CString& error : d.m_errors) w.Text(error);
        // The cast to unsigned short keeps a negative value within its 16 bits: -1 goes out as FF
        // FF, and the cast to short in Read makes it -1 again.
        w.U16(static_cast<unsigned short>(d.m_nResultTables));
        w.F64(d.m_resultTimeStamp);
        w.U16(static_cast<unsigned short>(d.m_nTransactionType));
        w.U16(static_cast<unsigned short>(d.m_nIsolationLevel));
        for (const CString* p : {&d.m_dbUserId, &d.m_dbPassword, &d.m_connectString, &d.m_dbLogicalName, &d.m_dbCode,
                                 &d.m_userProfile, &d.m_userProfilePassword})
            w.Text(*p);
        // Only the low 32 bits of each long are kept, also where long has 64.
        for (long n : {d.m_nRowLimit, d.m_nTextBlobLimit, d.m_nExecutionLimit, d.m_nRowLimitExceeded,
                       d.m_nExecutionLimitExceeded, d.m_nTextBlobLimitExceeded})
            w.U32(static_cast<unsigned long>(n));
        w.Text(d.m_catalogPath);
        for (const CString* p : {&d.m_resultLogical, &d.m_resultPhysical, &d.m_resultDbType, &d.m_resultUserId,
                                 &d.m_resultPassword})
            w.Text(*p);
        return w.Take();
    }

    // Reads into d; throws Reader::Short for a stream that ends early.
    static void Read(Reader& r, CBatchDescription& d) {
        r.U16();   // format word
        r.U16();   // block length: always 14 bytes follow
        const std::string block = r.Raw(kBlockLength);
        // The last two bytes of the block, lowest first: 03 00 is version 3. The version text
        // before them is not used.
        const unsigned nVersion = static_cast<unsigned char>(block[12]) | (static_cast<unsigned char>(block[13]) << 8);
        d.m_fileName = r.Text();
        d.m_dwRestrictions = static_cast<DWORD>(r.U32());
        // Each answer is at least a name byte and its fixed fields.
        const unsigned long nAnswers = r.Count(1 + 4 + 1 + 1 + 4 + 4);
        // The least size of an answer adds up to 15 bytes and leaves out the four-byte flag that
        // older streams lack, so the limit is right for every version.
        for (unsigned long i = 0; i < nAnswers; ++i) {
            const CString name = r.Text();
            auto pAnswer = std::make_unique<CBatchedPromptValue>(CBatchedPromptValue::SingleValue);
            ReadAnswer(r, *pAnswer, nVersion);
            // If a name occurs twice, the later answer replaces the earlier one.
            d.m_answers[std::string(name.GetString())] = std::move(pAnswer);
        }
        d.m_sql = r.Text();
        d.m_resultTable = r.Text();
        d.m_overflowMapping = r.Text();
        const unsigned long nErrors = r.Count(1);
        for (unsigned long i = 0; i < nErrors; ++i) d.m_errors.push_back(r.Text());
        d.m_nResultTables = static_cast<short>(r.U16());
        d.m_resultTimeStamp = r.F64();
        d.m_nTransactionType = static_cast<short>(r.U16());
        d.m_nIsolationLevel = static_cast<short>(r.U16());
        for (CString* p : {&d.m_dbUserId, &d.m_dbPassword, &d.m_connectString, &d.m_dbLogicalName, &d.m_dbCode,
                           &d.m_userProfile, &d.m_userProfilePassword})
            *p = r.Text();
        // The step through int32_t brings the sign back where long has 64 bits: -1 is stored as FF
        // FF FF FF, which would otherwise be read as 4294967295.
        for (long* p : {&d.m_nRowLimit, &d.m_nTextBlobLimit, &d.m_nExecutionLimit, &d.m_nRowLimitExceeded,
                        &d.m_nExecutionLimitExceeded, &d.m_nTextBlobLimitExceeded})
            *p = static_cast<long>(static_cast<int32_t>(r.U32()));
        d.m_catalogPath = r.Text();
        for (CString* p : {&d.m_resultLogical, &d.m_resultPhysical, &d.m_resultDbType, &d.m_resultUserId, &d.m_resultPassword})
            *p = r.Text();
    }
};

// ---- the description ----------------------------------------------------------------------------

CBatchDescription::CBatchDescription() = default;
CBatchDescription::~CBatchDescription() = default;

// The read position of GetTavrinSQL is not part of the stream.
std::string CBatchDescription::Save() const { return CBatchStream::Write(*this); }

// Returns Loaded, or Damaged when the stream ends before the last field; in that case this object
// keeps all it had. A field added to the stream has to be added to the assignments below too, or
// it is read and then lost.
CBatchDescription::LoadResult CBatchDescription::Load(const std::string& stream) {
    // Read into a fresh description first: a damaged stream changes nothing.
    CBatchDescription* pRead = new CBatchDescription;
    LoadResult result = Loaded;
    try {
        Reader reader(stream);
        CBatchStream::Read(reader, *pRead);
    } catch (const Reader::Short&) {
        result = Damaged;
    }
    if (result == Loaded) {
        m_fileName = pRead->m_fileName;
        m_dwRestrictions = pRead->m_dwRestrictions;
        // The answers are held by unique_ptr and cannot be copied, so the whole map is moved. The
        // answers held before are destroyed, and pointers that GetPromptAnswer returned for them
        // with them.
        m_answers = std::move(pRead->m_answers);
        m_sql = pRead->m_sql;
        m_resultTable = pRead->m_resultTable;
        m_overflowMapping = pRead->m_overflowMapping;
        // The one member that is added to and not replaced: a description with two errors that
        // loads a stream with one has three afterwards, the old ones first.
        m_errors.insert(m_errors.end(), pRead->m_errors.begin(), pRead->m_errors.end());
        m_nResultTables = pRead->m_nResultTables;
        m_resultTimeStamp = pRead->m_resultTimeStamp;
        m_nTransactionType = pRead->m_nTransactionType;
        m_nIsolationLevel = pRead->m_nIsolationLevel;
        m_dbUserId = pRead->m_dbUserId;
        m_dbPassword = pRead->m_dbPassword;
        m_connectString = pRead->m_connectString;
        m_dbLogicalName = pRead->m_dbLogicalName;
        m_dbCode = pRead->m_dbCode;
        m_userProfile = pRead->m_userProfile;
        m_userProfilePassword = pRead->m_userProfilePassword;
        m_nRowLimit = pRead->m_nRowLimit;
        m_nTextBlobLimit = pRead->m_nTextBlobLimit;
        m_nExecutionLimit = pRead->m_nExecutionLimit;
        m_nRowLimitExceeded = pRead->m_nRowLimitExceeded;
        m_nExecutionLimitExceeded = pRead->m_nExecutionLimitExceeded;
        m_nTextBlobLimitExceeded = pRead->m_nTextBlobLimitExceeded;
        m_catalogPath = pRead->m_catalogPath;
        m_resultLogical = pRead->m_resultLogical;
        m_resultPhysical = pRead->m_resultPhysical;
        m_resultDbType = pRead->m_resultDbType;
        m_resultUserId = pRead->m_resultUserId;
        m_resultPassword = pRead->m_resultPassword;
    }
    // Reached on both paths. The object is reference counted, so its creation reference is
    // released here instead of deleting it.
    pRead->Release();
    return result;
}

// Takes ownership and replaces an answer of the same name. pAnswer must not be null, because Write
// dereferences each answer.
void CBatchDescription::SetPromptAnswer(const CString& name, std::unique_ptr<CBatchedPromptValue> pAnswer) {
    m_answers[std::string(name.GetString())] = std::move(pAnswer);
}

// Null for an unknown name. The pointer is borrowed: it is valid until the answer is replaced or a
// stream is loaded.
const CBatchedPromptValue* CBatchDescription::GetPromptAnswer(const CString& name) const {
    const auto it = m_answers.find(std::string(name.GetString()));
    return it != m_answers.end() ? it->second.get() : nullptr;
}

// ---- the members -------------------------------------------------------------------------------------

const DispatchMap& CBatchDescription::ClassDispatchMap() {
    using C = CBatchDescription;
    // Clients may bind to the numbers instead of the names, so a number in use should stay with
    // its member and a new member should take a free one; 1 to 29 are taken. The order of the rows
    // carries no meaning for the numbers.
    static const DispatchMember kMembers[] = {
        {"AddErrorString", 22, DispatchKind::Method, &DispatchThunk<C, &C::AddErrorString>, nullptr},
        {"GetRepresentation", 23, DispatchKind::Method, &DispatchThunk<C, &C::GetRepresentation>, nullptr},
        {"GetTavrinSQL", 24, DispatchKind::Method, &DispatchThunk<C, &C::GetTavrinSQL>, nullptr},
        {"FileName", 1, DispatchKind::GetPut, &DispatchThunk<C, &C::GetText<&C::m_fileName>>, &DispatchThunk<C, &C::PutText<&C::m_fileName>>},
        {"RemoteExecutable", 2, DispatchKind::GetPut, &DispatchThunk<C, &C::GetRemoteExecutable>,
         &DispatchThunk<C, &C::PutRemoteExecutable>},
        {"TransactionType", 3, DispatchKind::GetPut, &DispatchThunk<C, &C::GetShort<&C::m_nTransactionType>>,
         &DispatchThunk<C, &C::PutShort<&C::m_nTransactionType>>},
        {"IsolationLevel", 4, DispatchKind::GetPut, &DispatchThunk<C, &C::GetShort<&C::m_nIsolationLevel>>,
         &DispatchThunk<C, &C::PutShort<&C::m_nIsolationLevel>>},
        {"DatabaseUserID", 5, DispatchKind::GetPut, &DispatchThunk<C, &C::GetText<&C::m_dbUserId>>,
         &DispatchThunk<C, &C::PutText<&C::m_dbUserId>>},
        {"DatabasePassword", 6, DispatchKind::GetPut, &DispatchThunk<C, &C::GetText<&C::m_dbPassword>>,
         &DispatchThunk<C, &C::PutText<&C::m_dbPassword>>},
        {"UserProfile", 7, DispatchKind::GetPut, &DispatchThunk<C, &C::GetText<&C::m_userProfile>>,
         &DispatchThunk<C, &C::PutText<&C::m_userProfile>>},
        {"UserProfilePassword", 8, DispatchKind::GetPut, &DispatchThunk<C, &C::GetText<&C::m_userProfilePassword>>,
         &DispatchThunk<C, &C::PutText<&C::m_userProfilePassword>>},
        {"DatabaseCode", 9, DispatchKind::GetPut, &DispatchThunk<C, &C::GetText<&C::m_dbCode>>, &DispatchThunk<C, &C::PutText<&C::m_dbCode>>},
        {"DatabaseLogicalName", 10, DispatchKind::GetPut, &DispatchThunk<C, &C::GetText<&C::m_dbLogicalName>>,
         &DispatchThunk<C, &C::PutText<&C::m_dbLogicalName>>},
        {"ConnectString", 11, DispatchKind::GetPut, &DispatchThunk<C, &C::GetText<&C::m_connectString>>,
         &DispatchThunk<C, &C::PutText<&C::m_connectString>>},
        {"NumberOfRowsLimit", 12, DispatchKind::GetPut, &DispatchThunk<C, &C::GetLong<&C::m_nRowLimit>>,
         &DispatchThunk<C, &C::PutLong<&C::m_nRowLimit>>},
        {"ExecutionTimeLimit", 13, DispatchKind::GetPut, &DispatchThunk<C, &C::GetLong<&C::m_nExecutionLimit>>,
         &DispatchThunk<C, &C::PutLong<&C::m_nExecutionLimit>>},
        {"TextBlobSizeLimit", 14, DispatchKind::GetPut, &DispatchThunk<C, &C::GetLong<&C::m_nTextBlobLimit>>,
         &DispatchThunk<C, &C::PutLong<&C::m_nTextBlobLimit>>},
        {"ResultTimeStamp", 15, DispatchKind::GetPut, &DispatchThunk<C, &C::GetResultTimeStamp>,
         &DispatchThunk<C, &C::PutResultTimeStamp>},
        {"ResultTableName", 16, DispatchKind::GetPut, &DispatchThunk<C, &C::GetText<&C::m_resultTable>>,
         &DispatchThunk<C, &C::PutText<&C::m_resultTable>>},
        {"ResultTables", 17, DispatchKind::GetPut, &DispatchThunk<C, &C::GetShort<&C::m_nResultTables>>,
         &DispatchThunk<C, &C::PutShort<&C::m_nResultTables>>},
        {"OverFlowColumnMapping", 18, DispatchKind::GetPut, &DispatchThunk<C, &C::GetText<&C::m_overflowMapping>>,
         &DispatchThunk<C, &C::PutText<&C::m_overflowMapping>>},
        {"RowLimitExceeded", 19, DispatchKind::GetPut, &DispatchThunk<C, &C::GetFlag<&C::m_nRowLimitExceeded>>,
         &DispatchThunk<C, &C::PutFlag<&C::m_nRowLimitExceeded>>},
        {"ExecutionLimitExceeded", 20, DispatchKind::GetPut, &DispatchThunk<C, &C::GetFlag<&C::m_nExecutionLimitExceeded>>,
         &DispatchThunk<C, &C::PutFlag<&C::m_nExecutionLimitExceeded>>},
        {"TextBlobLimitExceeded", 21, DispatchKind::GetPut, &DispatchThunk<C, &C::GetFlag<&C::m_nTextBlobLimitExceeded>>,
         &DispatchThunk<C, &C::PutFlag<&C::m_nTextBlobLimitExceeded>>},
        {"LogicalName", 25, DispatchKind::GetPut, &DispatchThunk<C, &C::GetText<&C::m_resultLogical>>,
         &DispatchThunk<C, &C::PutText<&C::m_resultLogical>>},
        {"PhysicalName", 26, DispatchKind::GetPut, &DispatchThunk<C, &C::GetText<&C::m_resultPhysical>>,
         &DispatchThunk<C, &C::PutText<&C::m_resultPhysical>>},
        {"DbType", 27, DispatchKind::GetPut, &DispatchThunk<C, &C::GetText<&C::m_resultDbType>>,
         &DispatchThunk<C, &C::PutText<&C::m_resultDbType>>},
        {"UserId", 28, DispatchKind::GetPut, &DispatchThunk<C, &C::GetText<&C::m_resultUserId>>,
         &DispatchThunk<C, &C::PutText<&C::m_resultUserId>>},
        {"Password", 29, DispatchKind::GetPut, &DispatchThunk<C, &C::GetText<&C::m_resultPassword>>,
         &DispatchThunk<C, &C::PutText<&C::m_resultPassword>>},
    };
    // Links to the base class's map, which supplies the members common to all automation objects.
    // Both tables are static because the map keeps pointers to them after the call returns.
    static const DispatchMap kMap{&CBaseAutoObject::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

// The field is a template argument, so each property gets a member function of its own with the
// one signature that DispatchThunk takes.
template <CString CBatchDescription::*Field>
void CBatchDescription::GetText(DispatchCall& call) {
    call.result = VARIANT::Bstr(this->*Field);
}

template <CString CBatchDescription::*Field>
void CBatchDescription::PutText(DispatchCall& call) {
    GetStringArgument(&call.PutValue(), &(this->*Field), 1, TRUE);
}

template <short CBatchDescription::*Field>
void CBatchDescription::GetShort(DispatchCall& call) {
    call.result = VARIANT::I2(this->*Field);
}

template <short CBatchDescription::*Field>
void CBatchDescription::PutShort(DispatchCall& call) {
    GetShortArgument(&call.PutValue(), &(this->*Field), 1, TRUE);
}

template <long CBatchDescription::*Field>
void CBatchDescription::GetLong(DispatchCall& call) {
    // A VT_I4 value has 32 bits, whereas long may have 64, hence the cast.
    call.result = VARIANT::I4(static_cast<LONG>(this->*Field));
}

template <long CBatchDescription::*Field>
void CBatchDescription::PutLong(DispatchCall& call) {
    GetLongArgument(&call.PutValue(), &(this->*Field), 1, TRUE);
}

template <long CBatchDescription::*Field>
void CBatchDescription::GetFlag(DispatchCall& call) {
    // Gives 1 for set, not the -1 of an automation Boolean.
    call.result = VARIANT::I2(this->*Field != 0 ? 1 : 0);
}

// Any value but zero is stored as 1, so a client that puts -1 reads back 1. The short is read into
// a local first because the field is a long.
template <long CBatchDescription::*Field>
void CBatchDescription::PutFlag(DispatchCall& call) {
    short n = 0;
    GetShortArgument(&call.PutValue(), &n, 1, TRUE);
    this->*Field = n != 0 ? 1 : 0;
}

// The property is the reverse of the restrictions: it is 1 only when no restriction bit is set.
void CBatchDescription::GetRemoteExecutable(DispatchCall& call) { call.result = VARIANT::I2(m_dwRestrictions == 0 ? 1 : 0); }

void CBatchDescription::PutRemoteExecutable(DispatchCall& call) {
    short n = 0;
    GetShortArgument(&call.PutValue(), &n, 1, TRUE);
    // Replaces the whole word and not a single bit: putting 1 clears all restrictions, and putting
    // 0 leaves exactly the value 1, whatever was there before.
    m_dwRestrictions = n != 0 ? 0 : 1;
}

// Passed as a plain double, not as a VT_DATE.
void CBatchDescription::GetResultTimeStamp(DispatchCall& call) { call.result = VARIANT::R8(m_resultTimeStamp); }

void CBatchDescription::PutResultTimeStamp(DispatchCall& call) {
    if (!VariantToDouble(CopyArgumentShallow(call.PutValue()), m_resultTimeStamp)) ThrowAutomationArgumentError(1);
}

// Adds to the end of the list that Save writes, so the errors keep the order in which they were
// reported.
void CBatchDescription::AddErrorString(DispatchCall& call) {
    CString text;
    GetStringArgument(&call.Arg(0), &text, 1, TRUE);
    m_errors.push_back(text);
}

// Hands the SQL out in pieces of at most kSqlChunk, one per call, for the client to join until it
// gets an empty string. A text of two and a half chunks takes three calls, and the fourth returns
// the empty string and sets the position back to 0, so that the next call starts over. An empty
// SQL gives the empty string at once.
void CBatchDescription::GetTavrinSQL(DispatchCall& call) {
    const DWORD nLength = static_cast<DWORD>(m_sql.GetLength());
    // At or beyond the end, not just at it, because the SQL may have become shorter since the last
    // call; the subtraction below would otherwise wrap.
    if (m_dwSqlPosition >= nLength) {
        m_dwSqlPosition = 0;
        call.result = VARIANT::Bstr("");
        return;
    }
    const DWORD nChunk = std::min<DWORD>(nLength - m_dwSqlPosition, kSqlChunk);
    call.result = VARIANT::Bstr(CString(m_sql.GetString() + m_dwSqlPosition, static_cast<int>(nChunk)));
    m_dwSqlPosition += nChunk;
}

// The stream holds the logon in its stored form: the file is made for its
// owner alone, under a name no other user can choose beforehand.
void CBatchDescription::GetRepresentation(DispatchCall& call) {
    const char* lpszFolder = std::getenv("TMPDIR");
    if (lpszFolder == nullptr || *lpszFolder == '\0') lpszFolder = "/tmp";
    std::string path = std::string(lpszFolder) + "/~zel-XXXXXX";
    // mkostemp replaces the X's in the buffer itself, so path holds the real name from here on.
    // O_CLOEXEC keeps the descriptor from programs this process starts by exec.
    const int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) ThrowAutomationError(IDS_AUTO_BATCH_FILE_NOT_MADE);
    const std::string stream = Save();
    size_t nWritten = 0;
    while (nWritten < stream.size()) {
        // write may take fewer bytes than offered, so the loop goes on from where it stopped. An
        // error or a result of zero ends it, and the length check below notices what is missing.
        const ssize_t n = write(fd, stream.data() + nWritten, stream.size() - nWritten);
        if (n <= 0) break;
        nWritten += static_cast<size_t>(n);
    }
    // Closed before the check so that the descriptor is given back on the failure path too. The
    // result counts because some file systems report a failed write only at close.
    const bool bClosed = close(fd) == 0;
    if (nWritten != stream.size() || !bClosed) {
        // A partial file would be read as damaged, and it may already contain the logon, so it
        // does not stay behind.
        unlink(path.c_str());
        ThrowAutomationError(IDS_AUTO_BATCH_FILE_NOT_WRITTEN);
    }
    // The client gets the path and not the contents; a finished file is left in place for it.
    call.result = VARIANT::Bstr(path.c_str());
}
