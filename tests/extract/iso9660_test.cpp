// ISO9660 on hand-made sectors: directory records, listings across sectors, path lookup and
// whole files, with records and sizes that do not fit the image.

#include <gtest/gtest.h>

#include "extract/disc_fixtures.h"
#include "extract/disc_image.h"

namespace kro {
namespace {

using extract::CdImage;
using extract::DirEntry;

// Each on-disc identifier must come back with its version suffix after ';' cut off and then one
// trailing '.' removed, no more. For example, "A.B.;12" loses ";12" and then its final dot to give
// "A.B", and "TWO.." keeps one dot as "TWO.".
TEST(Iso9660, DirectoryRecordNames) {
    struct Case {
        std::string on_disc;
        std::string listed;
    };
    const std::vector<Case> cases = {
        {"FILE.TXT;1", "FILE.TXT"}, {"README.;1", "README"}, {"NAME.", "NAME"},      {"DIR", "DIR"},
        {"A.B.;12", "A.B"},         {"TWO..", "TWO."},       {"NOVERSION;", "NOVERSION"},
    };
    for (const Case& c : cases) {
        // Only the "DIR" case is built with the directory flag, so that flag, the extent 1234 and
        // the size 5678 are all checked to come through the parse unchanged.
        const std::vector<uint8_t> record = test::iso_record(c.on_disc, 1234, 5678, c.on_disc == "DIR");
        const std::optional<DirEntry> entry = CdImage::parse_dir_record(record.data(), record.size());
        // ASSERT ends the test at the first refused case, so entry is never dereferenced when
        // empty.
        ASSERT_TRUE(entry) << c.on_disc;
        EXPECT_EQ(entry->name, c.listed);
        EXPECT_EQ(entry->extent, 1234u);
        EXPECT_EQ(entry->size, 5678u);
        EXPECT_EQ(entry->dir, c.on_disc == "DIR");
    }
}

TEST(Iso9660, RefusesRecordsThatDoNotFit) {
    std::vector<uint8_t> record = test::iso_record("LONGNAME.TXT;1", 20, 10, false);
    std::vector<uint8_t> name_past_record = record;
    // In ISO9660, byte 32 holds the identifier length; a value of 40 points past the bytes that
    // this record has.
    name_past_record[32] = 40;  // name longer than the record
    EXPECT_FALSE(CdImage::parse_dir_record(name_past_record.data(), name_past_record.size()));
    std::vector<uint8_t> record_past_buffer = record;
    record_past_buffer.resize(record.size() + 100, 0);
    // Byte 0 is the record's own length. It is made 20 bytes longer than the record really is, so
    // it fits the grown buffer but not a buffer only 10 bytes longer.
    record_past_buffer[0] = uint8_t(record.size() + 20);
    EXPECT_TRUE(CdImage::parse_dir_record(record_past_buffer.data(), record_past_buffer.size()));
    EXPECT_FALSE(CdImage::parse_dir_record(record_past_buffer.data(), record.size() + 10));
    // Here only the 33 fixed bytes are handed over, while the record's length byte and its name
    // both reach beyond them.
    EXPECT_FALSE(CdImage::parse_dir_record(record.data(), 33));
}

// A cooked data track: volume at sector 16, root directory of two sectors at 18-19, a sub-folder
// at 20, file data from 21.
class Iso9660Disc : public ::testing::Test {
protected:
    // 64 zeroed frames of 2448 bytes each; only sectors 16 to 21 get content, and the rest read as
    // zeros.
    void SetUp() override {
        std::vector<uint8_t> frames(64 * 2448, 0);
        // ISO9660 reads the volume descriptor from sector 16; here it gives the root 4096 bytes,
        // so a listing has to cross from sector 18 into sector 19.
        test::put_sector(frames, 16, test::iso_descriptor(18, 4096));
        std::vector<uint8_t> root;
        // Records are appended back to back, as they lie in a directory extent.
        auto add = [&](std::vector<uint8_t>& dir, std::vector<uint8_t> record) { dir.insert(dir.end(), record.begin(), record.end()); };
        // The one-byte identifiers 0x00 and 0x01 are ISO9660's self and parent entries, which the
        // listing must leave out.
        add(root, test::iso_record(std::string(1, '\0'), 18, 4096, true));
        add(root, test::iso_record(std::string(1, '\1'), 18, 4096, true));
        add(root, test::iso_record("HELLO.TXT;1", 21, 5, false));
        // A zero-size file must read as an empty result, not as a failure, even though its extent
        // is 0.
        add(root, test::iso_record("EMPTY.;1", 0, 0, false));
        std::vector<uint8_t> broken = test::iso_record("BROKEN.BIN;1", 21, 5, false);
        // The record's length byte is left intact, so the parser can step over this record and
        // still list the ones after it.
        broken[32] = 200;  // its name would run past the record
        add(root, broken);
        // A size near 4 GiB, which read_disc_file must refuse before it allocates anything.
        add(root, test::iso_record("HUGE.BIN;1", 22, 0xFFFFFFF0u, false));
        // An extent far past the 64-sector image.
        add(root, test::iso_record("FAR.BIN;1", 0x7FFFFFF0u, 10, false));
        // Mixed case on disc; the tests look it up as "sub", so matching ignores case.
        add(root, test::iso_record("Sub", 20, 2048, true));
        // A zero length byte ends a sector's records, so NEXT.DAT is reached only if the reader
        // moves on to the next 2048-byte sector.
        root.resize(2048, 0);  // the rest of the first sector is padding
        add(root, test::iso_record("NEXT.DAT;1", 21, 3, false));
        root.resize(4096, 0);
        test::put_sector(frames, 18, std::vector<uint8_t>(root.begin(), root.begin() + 2048));
        test::put_sector(frames, 19, std::vector<uint8_t>(root.begin() + 2048, root.end()));
        std::vector<uint8_t> sub;
        add(sub, test::iso_record(std::string(1, '\0'), 20, 2048, true));
        add(sub, test::iso_record(std::string(1, '\1'), 18, 4096, true));
        add(sub, test::iso_record("DEEP.TXT;1", 21, 4, false));
        // Listed as an entry of Sub, but its claimed size runs past the image, so listing its
        // contents yields nothing.
        add(sub, test::iso_record("HUGEDIR", 30, 0xFFFFF800u, true));
        test::put_sector(frames, 20, sub);
        // Sector 21 holds "hello". HELLO.TXT reads all 5 bytes, DEEP.TXT reads the first 4 and
        // NEXT.DAT the first 3.
        test::put_sector(frames, 21, std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'});
        // ASSERT in SetUp stops each test that uses this fixture if the image fails to open, and
        // prints the reason from error.
        ASSERT_TRUE(image.open_disc(std::make_unique<test::MemorySource>(test::synthetic_cd_image(
                                        frames, 4, {test::cht2(1, "MODE1", 64)})),
                                    error))
            << error;
    }

    static std::vector<std::string> names(const std::vector<DirEntry>& entries) {
        std::vector<std::string> out;
        for (const DirEntry& e : entries) out.push_back(e.name);
        return out;
    }

    CdImage image;
    std::string error;
};

TEST_F(Iso9660Disc, ListsBothSectorsInDiscOrderWithoutSelfParentOrBrokenRecords) {
    // Disc order holds across both root sectors, and BROKEN.BIN is missing because its record was
    // skipped.
    EXPECT_EQ(names(image.list_disc_dir("")),
              (std::vector<std::string>{"HELLO.TXT", "EMPTY", "HUGE.BIN", "FAR.BIN", "Sub", "NEXT.DAT"}));
    EXPECT_EQ(names(image.list_disc_dir("/sub/")), (std::vector<std::string>{"DEEP.TXT", "HUGEDIR"}));
    // A file path and a missing path both give an empty list, the same result as an empty
    // directory.
    EXPECT_TRUE(image.list_disc_dir("hello.txt").empty());  // not a directory
    EXPECT_TRUE(image.list_disc_dir("missing").empty());
    EXPECT_TRUE(image.list_disc_dir("sub/hugedir").empty());  // runs past the image
}

TEST_F(Iso9660Disc, FindsPathsIgnoringCaseAndExtraSlashes) {
    // Repeated, leading and trailing slashes are ignored, and the entry keeps the case stored on
    // disc.
    const std::optional<DirEntry> deep = image.find_path("//SUB//deep.txt/");
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->name, "DEEP.TXT");
    EXPECT_EQ(deep->size, 4u);
    // The empty path gives the root itself, built from the volume descriptor: extent 18.
    const std::optional<DirEntry> root = image.find_path("");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->dir);
    EXPECT_EQ(root->extent, 18u);
    // A name must match whole; the ".TXT" part cannot be left out.
    EXPECT_FALSE(image.find_path("sub/deep"));
    EXPECT_FALSE(image.find_path("hello.txt/inside"));  // a file is not searched as a folder
    EXPECT_FALSE(image.find_path("broken.bin"));
}

TEST_F(Iso9660Disc, ReadsWholeFilesAndRefusesThoseOutsideTheImage) {
    EXPECT_EQ(image.read_disc_file("Hello.Txt"), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(image.read_disc_file("sub/deep.txt"), (std::vector<uint8_t>{'h', 'e', 'l', 'l'}));
    const std::optional<std::vector<uint8_t>> empty = image.read_disc_file("empty");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(image.read_disc_file("missing.txt"));
    // A directory is refused as a file, just like a missing path.
    EXPECT_FALSE(image.read_disc_file("sub"));
    EXPECT_FALSE(image.read_disc_file("huge.bin"));  // 4 GB claimed: refused before allocating
    // Its extent lies beyond the 64 sectors of the image, so the read is refused.
    EXPECT_FALSE(image.read_disc_file("far.bin"));
}

}  // namespace
}  // namespace kro
