/*
 * Checks the extractor's name helpers, its filter for paths inside the library, and its job queue.
 * add_job records a weight and a callback; each step runs the next job into an OutputFile;
 * done_weight grows only by the weight of jobs that succeed, out of total_weight. A callback that
 * fails, an output path outside the library or an allocation that cannot be met ends the queue
 * with an error key ("damaged" or "read-failed"). A step after the last job returns false and
 * leaves the error empty.
 */
#include <gtest/gtest.h>

#include "extract/extractor.h"
#include "extract/largest_allocation.h"

namespace {

using kro::extract::Extractor;
using kro::extract::OutputFile;

// lower_stem drops only the last extension and lowers the rest: "A.B.C" keeps "a.b", and ".PTX"
// leaves an empty stem.
TEST(Extractor, NameHelpers) {
    EXPECT_TRUE(kro::extract::ends_with_nocase("ABC.RES", ".res"));
    EXPECT_TRUE(kro::extract::ends_with_nocase("abc.Res", ".res"));
    EXPECT_FALSE(kro::extract::ends_with_nocase("ABC.RESX", ".res"));
    EXPECT_FALSE(kro::extract::ends_with_nocase("RES", ".res"));
    EXPECT_EQ(kro::extract::lower_stem("ICON.PTX"), "icon");
    EXPECT_EQ(kro::extract::lower_stem("A.B.C"), "a.b");
    EXPECT_EQ(kro::extract::lower_stem("NODOT"), "nodot");
    EXPECT_EQ(kro::extract::lower_stem(".PTX"), "");
    // Only A to Z are lowered; the two-byte UTF-8 letters pass through unchanged, so the leading
    // capital stays.
    EXPECT_EQ(kro::extract::ascii_lower("\xC3\x89T\xC3\xA9"), "\xC3\x89t\xC3\xA9");  // bytes above 0x7F kept
}

// Only relative paths with forward slashes pass; an empty, "." or ".." segment, a trailing slash,
// a backslash, a drive colon or a control character refuses the path, while "..x.spr" is a plain
// name.
TEST(Extractor, LibraryPathsStayInsideTheLibrary) {
    const std::pair<const char*, bool> cases[] = {
        {"png/abc/icon.png", true},
        {"wav/track02.wav", true},
        {"spr/abc/..x.spr", true},
        {"", false},
        {"/etc/passwd", false},
        {"spr/abc/../../x.spr", false},
        {"spr/./x.spr", false},
        {"spr//x.spr", false},
        {"spr/x.spr/", false},
        {"..", false},
        {"spr\\..\\x.spr", false},
        {"c:x.spr", false},
        {"png/a\nb.png", false},
        {"png/a\x1f.png", false},
    };
    for (const auto& [path, safe] : cases) EXPECT_EQ(kro::extract::is_safe_library_path(path), safe) << path;
}

// The weights add to 1.5 + 2 + 4 = 7.5. The second job's error comes from its own set_error call;
// once it fails, no later step runs a job, so runs stays 2 and done_weight stays 1.5.
TEST(Extractor, StepRunsJobsInOrderAndStopsAtTheFirstFailure) {
    Extractor extractor;
    int runs = 0;
    extractor.add_job(1.5, [&](OutputFile& out) {
        ++runs;
        out.path = "a";
        return true;
    });
    extractor.add_job(2.0, [&](OutputFile&) {
        ++runs;
        extractor.set_error("damaged");
        return false;
    });
    extractor.add_job(4.0, [&](OutputFile&) {
        ++runs;
        return true;
    });
    EXPECT_EQ(extractor.total_weight(), 7.5);
    OutputFile out;
    EXPECT_TRUE(extractor.step(out));
    EXPECT_EQ(out.path, "a");
    EXPECT_EQ(extractor.done_weight(), 1.5);
    EXPECT_FALSE(extractor.step(out));
    EXPECT_EQ(extractor.error(), "damaged");
    EXPECT_FALSE(extractor.step(out));  // finished: nothing more runs
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(extractor.done_weight(), 1.5);
}

// The callback succeeds, but its path climbs out of the library, so the step fails and the job's
// weight is not counted.
TEST(Extractor, UnsafePathFailsTheJobAsDamaged) {
    Extractor extractor;
    extractor.add_job(1.0, [](OutputFile& out) {
        out.path = "spr/abc/../../../escape";
        return true;
    });
    OutputFile out;
    EXPECT_FALSE(extractor.step(out));
    EXPECT_EQ(extractor.error(), "damaged");
    EXPECT_EQ(extractor.done_weight(), 0.0);
}

TEST(Extractor, RunningOutOfMemoryEndsWithAKey) {
    // A job that needs more memory than there is (a music track of a crafted image, say) ends the
    // import with a key instead of aborting it.
    Extractor extractor;
    extractor.add_job(1.0, [](OutputFile& out) {
        out.data.resize(size_t(1) << 32);
        out.path = "wav/track02.wav";
        return true;
    });
    OutputFile out;
    // With allocations above 1 GiB refused, the 4 GiB resize in the job cannot succeed; the limit
    // is lifted again (0) before the checks.
    kro::test::refuse_allocations_above(size_t(1) << 30);
    const bool stepped = extractor.step(out);
    kro::test::refuse_allocations_above(0);
    EXPECT_FALSE(stepped);
    EXPECT_EQ(extractor.error(), "read-failed");
    // The failed job leaves no partial data in the output.
    EXPECT_TRUE(out.data.empty());
}

// After the only job, done_weight has reached total_weight exactly.
TEST(Extractor, AfterTheLastJobStepIsFalseWithoutError) {
    Extractor extractor;
    extractor.add_job(0.25, [](OutputFile& out) {
        out.path = "x";
        return true;
    });
    OutputFile out;
    EXPECT_TRUE(extractor.step(out));
    EXPECT_FALSE(extractor.step(out));
    EXPECT_EQ(extractor.error(), "");
    EXPECT_EQ(extractor.done_weight(), extractor.total_weight());
}

}  // namespace
