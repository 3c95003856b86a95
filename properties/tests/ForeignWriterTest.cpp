// Interchange with a second, independent property-set implementation
// (libgsf's document metadata): files it writes are read here, and files
// written here are read by it.
#include "CDocSummaryInfo.h"
#include "CSummaryInfo.h"
#include "CTime.h"
#include "Storage.h"
#include "ZelTestFolder.h"

#include <gsf/gsf.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Makes a string value on the GLib heap. g_value_init needs zeroed memory, hence g_new0, and the
// text is copied. The caller must not free the result once gsf_doc_meta_data_insert has it, since
// that call takes ownership.
GValue* StringValue(const char* text) {
    GValue* value = g_new0(GValue, 1);
    g_value_init(value, G_TYPE_STRING);
    g_value_set_string(value, text);
    return value;
}

// Writes a compound file whose two summary streams libgsf produces.
bool WriteWithGsf(const std::string& path) {
    GError* error = nullptr;
    GsfOutput* file = gsf_output_stdio_new(path.c_str(), &error);
    if (file == nullptr) {
        g_clear_error(&error);
        return false;
    }
    GsfOutfile* ole = gsf_outfile_msole_new(file);
    // The compound file holds its own reference to the output, so this one can go at once.
    g_object_unref(file);

    GsfDocMetaData* meta = gsf_doc_meta_data_new();
    // The name is duplicated because the insert takes ownership of it as well as of the value. The
    // title is UTF-8, with the accented letter as the two bytes C3 A9.
    gsf_doc_meta_data_insert(meta, g_strdup(GSF_META_NAME_TITLE), StringValue("Caf\xC3\xA9 sales"));
    gsf_doc_meta_data_insert(meta, g_strdup(GSF_META_NAME_CREATOR), StringValue("Gsf Author"));
    gsf_doc_meta_data_insert(meta, g_strdup(GSF_META_NAME_COMPANY), StringValue("Gsf Company"));
    // This is not one of libgsf's known names, so it is stored as a user-defined property, with
    // its name in the dictionary of the document summary stream.
    gsf_doc_meta_data_insert(meta, g_strdup("Checked by"), StringValue("Dora"));

    bool ok = true;
    // Both streams are written from the same metadata; the flag tells libgsf which share of it to
    // put out. The octal escape \005 is the control byte that starts both stream names.
    for (const auto& [name, documentSummary] :
         {std::pair<const char*, gboolean>{"\005SummaryInformation", FALSE},
          std::pair<const char*, gboolean>{"\005DocumentSummaryInformation", TRUE}}) {
        GsfOutput* stream = gsf_outfile_new_child(ole, name, FALSE);
        // The write stands left of && so that the second stream is written even when the first one
        // failed.
        ok = gsf_doc_meta_data_write_to_msole(meta, stream, documentSummary) && ok;
        gsf_output_close(stream);
        g_object_unref(stream);
    }
    g_object_unref(meta);
    // The root is closed after its children, and this close completes the compound file on disk.
    gsf_output_close(GSF_OUTPUT(ole));
    g_object_unref(ole);
    return ok;
}

// The text value libgsf reads for a metadata name, or "(none)".
std::string ReadWithGsf(const std::string& path, const char* stream, const char* name) {
    // Each failure ends in this one answer: no file, not a compound file, no such stream, an
    // unreadable property set, an unknown name or a value that is not a string.
    std::string result = "(none)";
    GError* error = nullptr;
    GsfInput* file = gsf_input_stdio_new(path.c_str(), &error);
    if (file == nullptr) {
        g_clear_error(&error);
        return result;
    }
    GsfInfile* ole = gsf_infile_msole_new(file, &error);
    // If ole was made, it has its own reference to the input, so this one is dropped before the
    // result is looked at.
    g_object_unref(file);
    if (ole == nullptr) {
        g_clear_error(&error);
        return result;
    }
    GsfInput* child = gsf_infile_child_by_name(ole, stream);
    if (child != nullptr) {
        GsfDocMetaData* meta = gsf_doc_meta_data_new();
        GError* readError = gsf_doc_meta_data_read_from_msole(meta, child);
        if (readError == nullptr) {
            GsfDocProp* prop = gsf_doc_meta_data_lookup(meta, name);
            const GValue* value = prop ? gsf_doc_prop_get_val(prop) : nullptr;
            // The string belongs to the property and so to meta. It must be copied before meta is
            // released below.
            if (value != nullptr && G_VALUE_HOLDS_STRING(value)) result = g_value_get_string(value);
        } else {
            g_error_free(readError);
        }
        g_object_unref(meta);
        g_object_unref(child);
    }
    g_object_unref(ole);
    return result;
}

}  // namespace

// Reads a libgsf file through both summary classes, saves them into a new file and lets libgsf
// look for the property that neither class has a getter for in this test.
TEST(ForeignWriter, FilesWrittenByLibgsfAreRead) {
    zeltest::TempFolder folder{"metafold"};
    ASSERT_TRUE(folder.Ok());
    const std::string path = folder.File("foreign.doc");
    ASSERT_TRUE(WriteWithGsf(path));

    CSummaryInfo summary;
    ASSERT_TRUE(summary.ReadFromStorage(path.c_str()));
    EXPECT_STREQ(summary.GetTitle(), "Caf\xC3\xA9 sales");
    EXPECT_STREQ(summary.GetAuthor(), "Gsf Author");

    CDocSummaryInfo doc;
    doc.ReadFromStorage(path.c_str());
    EXPECT_STREQ(doc.GetCompany(), "Gsf Company");

    // The user-defined property survives a save of ours.
    const std::string copy = folder.File("copy.doc");
    {
        // The inner block ends the exclusive hold on the copy before libgsf opens it.
        ZelComPtr<IStorage> storage;
        ASSERT_EQ(StgCreateDocfile(copy.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                   storage.Put()),
                  S_OK);
        ASSERT_TRUE(summary.WriteToStorage(storage.Get()));
        // The copy started out empty, so "Checked by" can only get there through what doc kept
        // from ReadFromStorage.
        ASSERT_TRUE(doc.WriteToStorage(storage.Get()));
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    }
    EXPECT_EQ(ReadWithGsf(copy, "\005DocumentSummaryInformation", "Checked by"), "Dora");
}

// The opposite direction: values set through the two classes must be found by libgsf under its own
// names for them.
TEST(ForeignWriter, FilesWrittenHereAreReadByLibgsf) {
    zeltest::TempFolder folder{"metafold"};
    ASSERT_TRUE(folder.Ok());
    const std::string path = folder.File("ours.rep");
    {
        ZelComPtr<IStorage> storage;
        ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                   storage.Put()),
                  S_OK);
        CSummaryInfo summary;
        // The literal is split because a hex escape takes in each hex digit that follows, and the
        // b of "ber" is one.
        summary.SetTitle("Umsatz \xC3\xBC" "ber alles");
        summary.SetAuthor("Ann");
        ASSERT_TRUE(summary.WriteToStorage(storage.Get()));
        CDocSummaryInfo doc;
        doc.SetCompany("Acme");
        ASSERT_TRUE(doc.WriteToStorage(storage.Get()));
        // The commit is checked here because a failure during the release at the end of the block
        // would go unseen.
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    }
    EXPECT_EQ(ReadWithGsf(path, "\005SummaryInformation", GSF_META_NAME_TITLE), "Umsatz \xC3\xBC" "ber alles");
    EXPECT_EQ(ReadWithGsf(path, "\005SummaryInformation", GSF_META_NAME_CREATOR), "Ann");
    EXPECT_EQ(ReadWithGsf(path, "\005DocumentSummaryInformation", GSF_META_NAME_COMPANY), "Acme");
}
