// The two import commands as the user runs them: the real program, its streams and exit codes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "desktop/files.h"
#include "desktop/import_commands.h"
#include "extract/sound_rom.h"
#include "support/game_disc.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Result of one run of the program: its exit code and the whole text it wrote to each of its two
// streams.
struct ProgramRun {
    int exit_code;
    std::string out;
    std::string err;
};

// A copy of the program in its own folder, so that its data folder ("Data" beside it) is private.
class Program {
public:
    // The copied executable keeps the name velostep and is run from this folder, so the Data
    // folder each test reads and writes belongs to that Program alone.
    Program() {
        fs::copy_file(VELOSTEP_EXECUTABLE, folder_.path() / "velostep");
    }
    // Arguments are pasted into the shell line as they are, so callers quote any path themselves
    // (see quoted). The prefix runs in the same shell just before the program, so a limit it sets,
    // such as a ulimit, applies to the program's run.
    ProgramRun run(const std::string& arguments, const std::string& shell_prefix = "") const {
        fs::path out = folder_.path() / "stdout", err = folder_.path() / "stderr";
        std::string command = "cd '" + folder_.path().string() + "' && " + shell_prefix + " ./velostep " + arguments +
                              " > '" + out.string() + "' 2> '" + err.string() + "' < /dev/null";
        // The whole line goes inside double quotes for sh -c, so neither the arguments nor the
        // prefix may contain a double quote. Standard input comes from /dev/null, so a program
        // that waited for input would read end of file at once instead of hanging.
        int status = std::system(("sh -c \"" + command + "\"").c_str());
        // A run that did not exit normally, for example one ended by a signal, reports 128, which
        // no test expects, so it fails the exit-code checks.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : 128, *kro::desktop::read_file(out), *kro::desktop::read_file(err)};
    }
    // The program's data folder, which the program uses beside its own copy.
    fs::path data() const { return folder_.path() / "Data"; }
    const fs::path& folder() const { return folder_.path(); }

private:
    kro::test::TempFolder folder_;
};

// Suite-wide inputs shared by every test: a CHD built once from the complete fixture disc, and a
// small sound ROM.
class ImportCommandsTools : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Held by pointer and deleted in TearDownTestSuite, so the folder's lifetime ends with the
        // suite and not at static destruction.
        work_ = new kro::test::TempFolder;
        auto disc = kro::test::complete_game_disc(work_->path());
        std::string log;
        chd_ = kro::test::build_chd(disc, work_->path(), log);
        ASSERT_FALSE(chd_.empty()) << log;
        rom_ = work_->path() / "kro10.u9";
        kro::test::write_file(rom_, kro::test::Bytes(11, 0x00));  // the disc's table reaches byte 10
    }
    static void TearDownTestSuite() { delete work_; }

    static std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

    static kro::test::TempFolder* work_;
    static fs::path chd_;
    static fs::path rom_;
};

kro::test::TempFolder* ImportCommandsTools::work_ = nullptr;
fs::path ImportCommandsTools::chd_;
fs::path ImportCommandsTools::rom_;

// The order matters: --sounds reads the sound table from the library that --extract writes; the
// failure test shows it refused on a fresh Data folder.
TEST_F(ImportCommandsTools, SuccessPrintsOkOnly) {
    Program program;
    ProgramRun extract = program.run("--extract " + quoted(chd_));
    EXPECT_EQ(extract.exit_code, 0);
    EXPECT_EQ(extract.out, "OK\n");
    EXPECT_EQ(extract.err, "");
    EXPECT_TRUE(fs::exists(program.data() / "library" / "library.json"));

    ProgramRun sounds = program.run("--sounds " + quoted(rom_));
    EXPECT_EQ(sounds.exit_code, 0);
    EXPECT_EQ(sounds.out, "OK\n");
    EXPECT_EQ(sounds.err, "");
    // The marker's count matches the three numbered wav files checked next.
    EXPECT_EQ(kro::desktop::read_file(program.data() / "sfx" / "sounds.json"), std::string("{\"count\":3}\n"));
    for (const char* name : {"0.wav", "1.wav", "2.wav"}) EXPECT_TRUE(fs::exists(program.data() / "sfx" / name)) << name;
}

// Every case runs in the same Program, whose Data folder never receives a disc import, so --sounds
// is refused even with the good ROM.
TEST_F(ImportCommandsTools, FailuresPrintTheKeyOnly) {
    Program program;
    kro::test::write_file(program.folder() / "notes.txt", kro::test::text_bytes("not a disc"));
    struct Case {
        std::string arguments;
        std::string key;
    };
    const Case cases[] = {
        {"--extract missing.chd", "not-chd"},
        {"--extract notes.txt", "not-chd"},
        {"--extract --play", "not-chd"},  // the path is the text after the switch, whatever it is
        {"--sounds " + quoted(rom_), "wrong-sound-rom"},  // no disc imported yet
        {"unknown --sounds missing.u9 --extract notes.txt", "wrong-sound-rom"},  // the first switch wins
    };
    // A failure prints nothing on stdout and exactly one line, the key, on stderr, with exit code
    // 1.
    for (const Case& c : cases) {
        ProgramRun r = program.run(c.arguments);
        EXPECT_EQ(r.exit_code, 1) << c.arguments;
        EXPECT_EQ(r.out, "") << c.arguments;
        EXPECT_EQ(r.err, c.key + "\n") << c.arguments;
    }
    // No refused --sounds run may leave an sfx folder behind.
    EXPECT_FALSE(fs::exists(program.data() / "sfx"));
}

TEST_F(ImportCommandsTools, WriteFailureIsNoSpace) {
    Program program;
    // A file-size limit of 64 KiB: the intro sheet cannot be written.
    ProgramRun r = program.run("--extract " + quoted(chd_), "ulimit -f 128 &&");
    // The marker is missing after the failure, so a half-written library is never taken for an
    // extracted one.
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "no-space\n");
    EXPECT_FALSE(fs::exists(program.data() / "library" / "library.json"));
}

TEST(ImportSounds, WritesEverySoundThenTheMarker) {
    kro::test::TempFolder folder;
    fs::path library = folder.path() / "library", sfx = folder.path() / "sfx";
    auto table = kro::test::sound_table({{255, 0, 3}, {127, 4, 9}, {0, 10, 10}});
    kro::test::Bytes rom = {0x00, 0x00, 0x12, 0x34, 0x80, 0x08, 0x77, 0x00, 0xF0, 0x0F, 0x42};
    kro::test::write_file(library / "kro.bin", table);
    kro::test::write_file(folder.path() / "rom", rom);
    // A sound from an earlier import that the new table does not produce.
    kro::test::write_file(sfx / "9.wav", kro::test::text_bytes("from an earlier import"));

    std::vector<int> progress;
    // An empty string means success. Progress is the finished share of the three sounds,
    // truncated: 1/3 gives 33, 2/3 gives 66 and 3/3 gives 100.
    ASSERT_EQ(kro::desktop::import_sounds_into(folder.path() / "rom", library, sfx, [&](int p) { progress.push_back(p); }), "");
    EXPECT_EQ(progress, (std::vector<int>{33, 66, 100}));
    // The expected files come from the decoder itself for the same table and ROM, so this test
    // covers how the command writes files, not how it decodes.
    auto expected = kro::extract::decode_sound_rom(table, rom);
    ASSERT_EQ(expected.size(), 3u);
    for (size_t n = 0; n < 3; ++n) EXPECT_EQ(kro::test::read_file(sfx / (std::to_string(n) + ".wav")), expected[n]);
    EXPECT_FALSE(fs::exists(sfx / "9.wav"));  // the folder is replaced whole
    EXPECT_EQ(kro::desktop::read_file(sfx / "sounds.json"), std::string("{\"count\":3}\n"));
}

// Each refusal below returns the same key, and the earlier 0.wav must survive all of them.
TEST(ImportSounds, RefusedRomLeavesTheSoundsAlone) {
    kro::test::TempFolder folder;
    fs::path library = folder.path() / "library", sfx = folder.path() / "sfx";
    kro::test::write_file(sfx / "0.wav", kro::test::text_bytes("kept"));
    kro::test::write_file(folder.path() / "rom", kro::test::Bytes(11, 0));
    // No sound table yet, then a table that reaches past the ROM, then a missing ROM.
    EXPECT_EQ(kro::desktop::import_sounds_into(folder.path() / "rom", library, sfx, {}), "wrong-sound-rom");
    kro::test::write_file(library / "kro.bin", kro::test::sound_table({{255, 0, 11}}));
    EXPECT_EQ(kro::desktop::import_sounds_into(folder.path() / "rom", library, sfx, {}), "wrong-sound-rom");
    EXPECT_EQ(kro::desktop::import_sounds_into(folder.path() / "none", library, sfx, {}), "wrong-sound-rom");
    // What is no regular file is refused at once: an endless device, a FIFO nobody writes to.
    kro::test::write_file(library / "kro.bin", kro::test::sound_table({{255, 0, 3}}));
    EXPECT_EQ(kro::desktop::import_sounds_into("/dev/zero", library, sfx, {}), "wrong-sound-rom");
    ASSERT_EQ(mkfifo((folder.path() / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(kro::desktop::import_sounds_into(folder.path() / "fifo", library, sfx, {}), "wrong-sound-rom");
    // Five refusals later the earlier sound is still byte for byte what it was.
    EXPECT_EQ(kro::desktop::read_file(sfx / "0.wav"), std::string("kept"));
}

TEST(ImportSounds, OnlyTheAddressableStartOfALargeRomCounts) {
    // Addresses are 24-bit: a ROM file larger than 16 MiB decodes as its first 16 MiB.
    kro::test::TempFolder folder;
    fs::path library = folder.path() / "library", sfx = folder.path() / "sfx";
    // The highest 24-bit address, 0xFFFFFF: the single entry covers the last four addressable
    // bytes.
    const uint32_t last = (1u << 24) - 1;
    kro::test::write_file(library / "kro.bin", kro::test::sound_table({{127, last - 3, last}}));
    // The file is 4096 bytes longer than the addressable 16 MiB.
    kro::test::Bytes rom((size_t{1} << 24) + 4096, 0);
    kro::test::write_file(folder.path() / "rom", rom);
    ASSERT_EQ(kro::desktop::import_sounds_into(folder.path() / "rom", library, sfx, {}), "");
    // The expected sound is decoded from only the first 16 MiB; equal output shows that the extra
    // bytes change nothing.
    rom.resize(size_t{1} << 24);
    EXPECT_EQ(kro::test::read_file(sfx / "0.wav"),
              kro::extract::decode_sound_rom(kro::test::sound_table({{127, last - 3, last}}), rom)[0]);
}

}  // namespace
