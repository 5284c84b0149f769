/*
 * Tests the desktop file helpers and data folder choice on real temporary folders. write_file must
 * replace its target whole: a failed write keeps the old bytes, an open reader keeps seeing the
 * old file, symbolic links are followed and kept, and no temporary file is left. read_file_prefix
 * takes only regular files. json_quote drops control characters and replaces invalid bytes.
 * choose_data_dir prefers a writable Data folder beside the executable, then LOCALAPPDATA,
 * XDG_DATA_HOME and HOME, and finally a per-user folder under TMPDIR with mode 0700. Environment
 * reads go through a lookup function so tests can supply their own.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <map>

#include "desktop/data_folder.h"
#include "desktop/files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using kro::desktop::read_file;
using kro::desktop::write_file;

TEST(Files, ReadDistinguishesMissingFromEmpty) {
    kro::test::TempFolder folder;
    // A missing path and a folder both give an empty optional, while an empty file gives an
    // engaged empty string.
    EXPECT_FALSE(read_file(folder.path() / "missing"));
    EXPECT_FALSE(read_file(folder.path()));  // a folder is not a file
    ASSERT_TRUE(write_file(folder.path() / "empty", ""));
    auto empty = read_file(folder.path() / "empty");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(Files, WriteCreatesParentsAndKeepsBinaryBytes) {
    kro::test::TempFolder folder;
    // Built with an explicit length so the embedded NUL survives; CR LF and 0xFF catch any
    // text-mode or signedness change.
    std::string bytes("a\r\nb\0c\xFF", 7);
    auto path = folder.path() / "x" / "y" / "z.bin";
    ASSERT_TRUE(write_file(path, bytes));
    EXPECT_EQ(read_file(path), bytes);
    // A larger file than one read chunk.
    std::string big(200000, 'q');
    // One changed byte far into the file catches a chunk that is lost or repeated.
    big[123456] = 'r';
    ASSERT_TRUE(write_file(path, big));
    EXPECT_EQ(read_file(path), big);
}

TEST(Files, FailedWriteLeavesTheOldFileWhole) {
    kro::test::TempFolder folder;
    auto path = folder.path() / "settings.json";
    const std::string old_bytes = "{\"language\":\"es\",\"wide\":1,\"fullscreen\":0}\n";
    ASSERT_TRUE(write_file(path, old_bytes));

    // A file-size limit makes the write fail part-way, as a full disk would.
    struct rlimit saved {};
    // RLIMIT_FSIZE of 16 bytes makes writing past that size fail. SIGXFSZ would otherwise end the
    // process, so it is ignored and the write gets an error instead. Both the limit and the
    // handler are restored straight after, before any assertion can leave them set for later
    // tests.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto old_handler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = write_file(path, std::string(4096, 'x'));
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(written);
    // The old bytes are intact, so the new bytes went to another file first and never over the
    // target.
    EXPECT_EQ(read_file(path), old_bytes);
    // Nothing but the target is left in the folder.
    int entries = 0;
    for (auto& e : fs::directory_iterator(folder.path())) {
        (void)e;
        ++entries;
    }
    // Exactly one entry means the partly written temporary file was removed.
    EXPECT_EQ(entries, 1);

    // A target below a regular file cannot be written, and says so.
    EXPECT_FALSE(write_file(path / "below", std::string("y")));
}

// The old contents are still visible through the open stream, so the target was replaced as a new
// file.
TEST(Files, WriteReplacesWithoutDisturbingAReader) {
    kro::test::TempFolder folder;
    auto path = folder.path() / "doc";
    ASSERT_TRUE(write_file(path, std::string("first")));
    std::ifstream open_reader(path, std::ios::binary);  // keeps the old file open
    ASSERT_TRUE(write_file(path, std::string("second")));
    std::string seen((std::istreambuf_iterator<char>(open_reader)), {});
    EXPECT_EQ(seen, "first");  // the old file was replaced, not truncated in place
    EXPECT_EQ(read_file(path), std::string("second"));
}

TEST(Files, WriteThroughASymbolicLinkKeepsTheLink) {
    kro::test::TempFolder folder;
    fs::create_directories(folder.path() / "real");
    const fs::path target = folder.path() / "real" / "settings.json";
    ASSERT_TRUE(write_file(target, std::string("old")));
    fs::create_symlink("real/settings.json", folder.path() / "relative");
    fs::create_symlink(folder.path() / "relative", folder.path() / "chained");
    fs::create_symlink(folder.path() / "real" / "new.json", folder.path() / "dangling");

    // "chained" points to "relative", which points to the real file. The write lands on the final
    // target and both links stay links.
    ASSERT_TRUE(write_file(folder.path() / "chained", std::string("new")));
    EXPECT_TRUE(fs::is_symlink(folder.path() / "chained"));
    EXPECT_TRUE(fs::is_symlink(folder.path() / "relative"));
    EXPECT_EQ(read_file(target), std::string("new"));

    // A dangling link gets its target created, and stays a link.
    ASSERT_TRUE(write_file(folder.path() / "dangling", std::string("made")));
    EXPECT_TRUE(fs::is_symlink(folder.path() / "dangling"));
    EXPECT_EQ(read_file(folder.path() / "real" / "new.json"), std::string("made"));

    // A loop of links has no file at its end: the write fails and the links stay.
    fs::create_symlink(folder.path() / "loop_b", folder.path() / "loop_a");
    fs::create_symlink(folder.path() / "loop_a", folder.path() / "loop_b");
    EXPECT_FALSE(write_file(folder.path() / "loop_a", std::string("x")));
    EXPECT_TRUE(fs::is_symlink(folder.path() / "loop_a"));
    // No temporary file is left beside any of them.
    for (const auto& e : fs::recursive_directory_iterator(folder.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

// The limit caps the bytes read, and a larger limit returns the whole file. A missing path, a
// folder and the character device /dev/zero are all refused.
TEST(Files, PrefixReadTakesOnlyRegularFilesAndStopsAtTheLimit) {
    kro::test::TempFolder folder;
    ASSERT_TRUE(write_file(folder.path() / "rom", std::string("0123456789")));
    EXPECT_EQ(kro::desktop::read_file_prefix(folder.path() / "rom", 4), std::string("0123"));
    EXPECT_EQ(kro::desktop::read_file_prefix(folder.path() / "rom", 100), std::string("0123456789"));
    EXPECT_FALSE(kro::desktop::read_file_prefix(folder.path() / "missing", 4));
    EXPECT_FALSE(kro::desktop::read_file_prefix(folder.path(), 4));
    EXPECT_FALSE(kro::desktop::read_file_prefix("/dev/zero", 4));
    // A FIFO without a writer: refused at once rather than waited on.
    ASSERT_EQ(mkfifo((folder.path() / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(kro::desktop::read_file_prefix(folder.path() / "fifo", 4));
}

TEST(Files, JsonQuote) {
    // A quote and a backslash are escaped with a backslash. Control bytes below 0x20, tab
    // included, are dropped rather than escaped.
    EXPECT_EQ(kro::desktop::json_quote(std::string("a\"b\\c\td")), "\"a\\\"b\\\\cd\"");
    // Length 7 keeps the leading control bytes. They vanish, while the space, 0x7F, a valid
    // two-byte UTF-8 sequence and '/' pass through unchanged.
    EXPECT_EQ(kro::desktop::json_quote(std::string("\x01\x1F \x7F\xC3\xA9/", 7)), "\" \x7F\xC3\xA9/\"");
    EXPECT_EQ(kro::desktop::json_quote(""), "\"\"");
    // A name that is not UTF-8 still makes valid JSON: each stray byte becomes U+FFFD.
    EXPECT_EQ(kro::desktop::json_quote("disc\xFF\xFE.chd"), "\"disc\xEF\xBF\xBD\xEF\xBF\xBD.chd\"");
}

// A lookup backed by a map. The lambda captures this, so the FakeEnv must outlive every call made
// through it, as it does in each test.
struct FakeEnv {
    std::map<std::string, std::string> vars;
    kro::desktop::platform::EnvLookup lookup() const {
        return [this](const char* name) -> std::optional<std::string> {
            auto it = vars.find(name);
            if (it == vars.end()) return std::nullopt;
            return it->second;
        };
    }
};

TEST(DataFolder, BesideTheExecutableWhenWritable) {
    kro::test::TempFolder folder;
    FakeEnv env{{{"LOCALAPPDATA", "/nowhere"}}};
    // LOCALAPPDATA is set but is not used, because the Data folder beside the executable is
    // writable. The write probe file is removed afterwards.
    fs::path chosen = kro::desktop::choose_data_dir(folder.path(), env.lookup());
    EXPECT_EQ(chosen, folder.path() / "Data");
    EXPECT_TRUE(fs::is_directory(chosen));
    EXPECT_FALSE(fs::exists(chosen / ".write-test"));
}

TEST(DataFolder, FallsBackWhenDataCannotBeUsed) {
    kro::test::TempFolder folder;
    fs::path exe_dir = folder.path() / "bin";
    fs::create_directories(exe_dir);
    std::ofstream(exe_dir / "Data") << "a file in the way";  // tests run as root: block with a file

    struct Case {
        std::map<std::string, std::string> vars;
        fs::path expected;
    };
    // The order tried is LOCALAPPDATA, then XDG_DATA_HOME, then HOME with ".local/share"; an empty
    // value counts as unset.
    const Case cases[] = {
        {{{"LOCALAPPDATA", "/la"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/la/Velostep"},
        {{{"LOCALAPPDATA", ""}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/xdg/Velostep"},
        {{{"HOME", "/home/u"}}, "/home/u/.local/share/Velostep"},
    };
    for (const Case& c : cases) {
        FakeEnv env{c.vars};
        EXPECT_EQ(kro::desktop::choose_data_dir(exe_dir, env.lookup()), c.expected);
    }
    // An unknown executable folder never means the current folder.
    FakeEnv env{{{"XDG_DATA_HOME", "/xdg"}}};
    EXPECT_EQ(kro::desktop::choose_data_dir(fs::path(), env.lookup()), "/xdg/Velostep");
}

TEST(DataFolder, TemporaryFallbackIsPrivateToTheUser) {
    kro::test::TempFolder folder;
    // Only TMPDIR is set, so the fallback is a per-user folder named with the uid under it.
    FakeEnv env{{{"TMPDIR", folder.path().string()}}};
    fs::path exe_dir = folder.path() / "bin";
    fs::create_directories(exe_dir);
    std::ofstream(exe_dir / "Data") << "x";
    fs::path base = folder.path() / ("velostep-" + std::to_string(getuid()));
    EXPECT_EQ(kro::desktop::choose_data_dir(exe_dir, env.lookup()), base / "Velostep");
    struct stat info {};
    ASSERT_EQ(stat(base.c_str(), &info), 0);
    // The base folder is created private, with only the owner having access.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A folder of that name opened to others is closed again; a link there is refused.
    chmod(base.c_str(), 0777);
    EXPECT_EQ(kro::desktop::choose_data_dir(exe_dir, env.lookup()), base / "Velostep");
    ASSERT_EQ(stat(base.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    fs::remove_all(base);
    fs::create_directory_symlink(folder.path() / "bin", base);
    // With the link refused, only the bare relative name is returned.
    EXPECT_EQ(kro::desktop::choose_data_dir(exe_dir, env.lookup()), fs::path("Velostep"));
}

}  // namespace
