/*
 * Turns the disc into a queue of weighted jobs and then runs them one at a time. open reads the
 * disc and calls prepare. prepare reads the archives and directory listings up front and queues
 * one closure per output file, each with a weight. step runs the jobs in queue order, each filling
 * one OutputFile whose path must pass a check before the job counts as done. done_weight over
 * total_weight gives the progress fraction. Any failure stores a key through fail and stops every
 * later step, and running out of memory becomes a key instead of an exception.
 */
#include "extract/extractor.h"

#include <cstdio>
#include <new>
#include <span>

#include "extract/bga_converter.h"
#include "extract/chart_converter.h"
#include "extract/intro_sheet.h"
#include "extract/png_writer.h"
#include "extract/ptx_decoder.h"
#include "extract/res_archive.h"

namespace kro::extract {
namespace {

// Relative progress shares per kind of job. Only their ratios matter, because progress is
// done_weight_ over total_weight_: a chart counts 0.3 of a PNG conversion or a plain copy.
constexpr double image_weight = 1.0;
constexpr double copy_weight = 1.0;
constexpr double motion_weight = 0.5;
constexpr double animation_weight = 0.3;
constexpr double chart_weight = 0.3;
constexpr double sprite_weight = 0.1;
// The intro sheet decodes 304 frames in one job, so it weighs as much as 30 image jobs.
constexpr double intro_weight = 30.0;
// What the disc holds could not be read into memory.
constexpr const char* out_of_memory_key = "read-failed";

// A picture into PNG bytes; false when it does not decode.
bool ptx_to_png(std::span<const uint8_t> bytes, OutputFile& out, std::string path) {
    // The path is moved in only after a successful decode, so a failed call leaves out.path
    // untouched.
    Image image = decode_ptx(bytes);
    if (!image.ok) return false;
    out.data = encode_png(image);
    out.path = std::move(path);
    return true;
}

bool is_ptx_member(std::span<const uint8_t> bytes) {
    // Checks only the four-byte PTX tag and a 16-byte minimum. In plan_archive, a member that is
    // shorter or tagged differently gets no job.
    return bytes.size() >= 16 && bytes[0] == 'P' && bytes[1] == 'T' && bytes[2] == 'X' && bytes[3] == 0;
}

// The member's bytes inside its archive; the archive reader has checked the bounds.
std::span<const uint8_t> member_bytes(const std::vector<uint8_t>& archive, const ResEntry& entry) {
    return std::span<const uint8_t>(archive).subspan(static_cast<size_t>(entry.offset), static_cast<size_t>(entry.size));
}

}  // namespace

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Only A to Z change; bytes of 0x80 and above pass through unchanged.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool ends_with_nocase(std::string_view name, std::string_view suffix) {
    // Example: "TITLE.PTX" with ".ptx" lowers its last four characters to ".ptx" and matches. A
    // suffix given in upper case can never match.
    return name.size() >= suffix.size() && ascii_lower(name.substr(name.size() - suffix.size())) == suffix;
}

std::string lower_stem(std::string_view name) {
    // rfind takes the last dot, so "A.B.PTX" gives "a.b", and a name without a dot is lowered
    // whole.
    size_t dot = name.rfind('.');
    return ascii_lower(dot == std::string_view::npos ? name : name.substr(0, dot));
}

// Memory runs out only for an image that asks for more than the machine has; the import then
// ends with a key like any other failure instead of aborting.
bool Extractor::open(std::unique_ptr<ByteSource> source) {
    try {
        std::string key;
        if (!disc_.open_disc(std::move(source), key)) return fail(key);
        return prepare();
    } catch (const std::bad_alloc&) {
        return fail(out_of_memory_key);
    }
}

void Extractor::add_job(double weight, std::function<bool(OutputFile&)> job) {
    jobs_.push_back(ExtractJob{weight, std::move(job)});
    // Every job adds to total_weight_ at planning time, so the total is fixed before the first
    // step runs.
    total_weight_ += weight;
}

void Extractor::add_copy(std::string disc_path, std::string library_path, double weight) {
    // The strings are moved into the closure, which outlives this call. this is captured for disc_
    // and fail, which is why the extractor must stay at one address.
    add_job(weight, [this, disc_path = std::move(disc_path), library_path = std::move(library_path)](OutputFile& out) {
        auto bytes = disc_.read_disc_file(disc_path);
        if (!bytes) return fail("wrong-disc");
        out.data = std::move(*bytes);
        out.path = library_path;
        return true;
    });
}

bool Extractor::step(OutputFile& out) {
    // After a job fails, next_ stays on it and error_ stays set, so every later call answers false
    // without running anything.
    if (!error_.empty() || next_ >= jobs_.size()) return false;
    const ExtractJob& job = jobs_[next_];
    // The caller has written the previous file: let it go before the next one is made, so
    // that only one produced file is ever held (a music track can be hundreds of megabytes).
    out.data = std::vector<uint8_t>();
    try {
        // A job that returns false has already stored its key through fail.
        if (!job.run(out)) return false;
    } catch (const std::bad_alloc&) {
        out.data = std::vector<uint8_t>();
        return fail(out_of_memory_key);
    }
    // Names from the disc build the path: it must never lead out of the library folder.
    if (!is_safe_library_path(out.path)) return fail("damaged");
    // The counters advance only after the path check, so a rejected file never counts as done.
    ++next_;
    done_weight_ += job.weight;
    return true;
}

// Sorts members by suffix. A .bga becomes JSON under bga/, a .spr is copied under spr/<stem>/, and
// a tagged .ptx becomes a PNG under png/<stem>/. Any other member gets no job. Each closure holds
// its own copy of the shared pointer, which keeps the archive bytes alive while any job still
// needs them.
void Extractor::plan_archive(const SharedBytes& archive, const std::vector<ResEntry>& entries, const std::string& stem) {
    for (const ResEntry& entry : entries) {
        if (ends_with_nocase(entry.name, ".bga")) {
            add_job(animation_weight, [this, archive, entry, stem](OutputFile& out) {
                std::string text = bga_to_json(member_bytes(*archive, entry), entry.name);
                if (text.empty()) return fail("damaged");
                out.data.assign(text.begin(), text.end());
                out.path = "bga/" + stem + ".json";
                return true;
            });
        } else if (ends_with_nocase(entry.name, ".spr")) {
            add_job(sprite_weight, [archive, entry, stem](OutputFile& out) {
                auto bytes = member_bytes(*archive, entry);
                out.data.assign(bytes.begin(), bytes.end());
                out.path = "spr/" + stem + "/" + ascii_lower(entry.name);
                return true;
            });
        } else if (ends_with_nocase(entry.name, ".ptx") && is_ptx_member(member_bytes(*archive, entry))) {
            add_job(image_weight, [this, archive, entry, stem](OutputFile& out) {
                return ptx_to_png(member_bytes(*archive, entry), out, "png/" + stem + "/" + lower_stem(entry.name) + ".png") || fail("damaged");
            });
        }
    }
}

bool Extractor::prepare() {
    // Jobs run in the order they are planned, so these copies come first and the audio tracks
    // last.
    add_copy("Kro/STAGE.CFG", "stage.cfg", copy_weight);
    add_copy("Kro/KRO.BIN", "kro.bin", copy_weight);
    add_copy("Kro/DATAS/KRO.MTL", "kro.mtl", copy_weight);
    add_copy("Kro/DATAS/GAMESCR.SPR", "spr/gamescr.spr", copy_weight);

    // The image archive: read once, its entries cut from memory by the jobs.
    auto image_bytes = disc_.read_disc_file("Kro/DATAS/KRO.DAT");
    if (!image_bytes) return fail("wrong-disc");
    // The jobs below capture this and read image_archive_ itself, not a copy of the pointer, so
    // the member spans stay valid only while the extractor holds the archive.
    image_archive_ = std::make_shared<const std::vector<uint8_t>>(std::move(*image_bytes));
    auto image_entries = parse_res(*image_archive_);
    if (!image_entries) return fail("damaged");
    for (const ResEntry& entry : *image_entries) {
        add_job(image_weight, [this, entry](OutputFile& out) {
            return ptx_to_png(member_bytes(*image_archive_, entry), out, "png/" + lower_stem(entry.name) + ".png") || fail("damaged");
        });
    }

    auto archive_names = disc_.list_disc_dir("Kro/DATAS/RES");
    // list_disc_dir gives the same empty list for a missing, an unreadable or an empty folder.
    // Each of these fails here as wrong-disc.
    if (archive_names.empty()) return fail("wrong-disc");
    for (const DirEntry& listed : archive_names) {
        if (!ends_with_nocase(listed.name, ".res")) continue;
        // Each archive is read whole during planning, so a read failure stops the import before
        // any file is produced.
        auto bytes = disc_.read_disc_file("Kro/DATAS/RES/" + listed.name);
        if (!bytes) return fail("read-failed");
        auto archive = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
        auto entries = parse_res(*archive);
        if (!entries) return fail("damaged");
        archives_.push_back(archive);
        plan_archive(archive, *entries, lower_stem(listed.name));
    }

    // A missing folder plans nothing; one that cannot be read fails, or the import would end
    // "OK" without what it holds.
    const auto titles = disc_.read_disc_dir("Kro/DATAS/TITLE");
    if (!titles) return fail("read-failed");
    for (const DirEntry& listed : *titles) {
        if (!ends_with_nocase(listed.name, ".ptx")) continue;
        // Title pictures are read when the job runs, not now, so only one of them is in memory at
        // a time.
        add_job(image_weight, [this, name = listed.name](OutputFile& out) {
            auto bytes = disc_.read_disc_file("Kro/DATAS/TITLE/" + name);
            if (!bytes) return fail("read-failed");
            return ptx_to_png(*bytes, out, "png/title/" + lower_stem(name) + ".png") || fail("damaged");
        });
    }

    // A missing INTRO.ANI fails as wrong-disc; one that is present but does not decode fails as
    // damaged.
    add_job(intro_weight, [this](OutputFile& out) {
        auto bytes = disc_.read_disc_file("Kro/INTRO.ANI");
        if (!bytes) return fail("wrong-disc");
        Image sheet = decode_ani_sheet(*bytes);
        if (!sheet.ok) return fail("damaged");
        out.data = encode_png(sheet);
        out.path = "png/intro.png";
        return true;
    });

    const auto charts = disc_.read_disc_dir("Kro/DATAS/STEP");
    if (!charts) return fail("read-failed");
    for (const DirEntry& listed : *charts) {
        if (!ends_with_nocase(listed.name, ".stf")) continue;
        add_job(chart_weight, [this, name = listed.name](OutputFile& out) {
            auto bytes = disc_.read_disc_file("Kro/DATAS/STEP/" + name);
            if (!bytes) return fail("read-failed");
            std::string text = chart_to_json(*bytes, name);
            if (text.empty()) return fail("damaged");
            out.data.assign(text.begin(), text.end());
            out.path = "charts/" + lower_stem(name) + ".json";
            return true;
        });
    }

    add_copy("Kro/DATAS/MODEL/RAGE.3DM", "dancer/rage.3dm", copy_weight);
    add_copy("Kro/DATAS/MODEL/NONSTOP.CAM", "dancer/nonstop.cam", copy_weight);
    add_copy("Kro/DATAS/MOTION/RAGE.CON", "dancer/rage.con", copy_weight);
    const auto motions = disc_.read_disc_dir("Kro/DATAS/MOTION");
    if (!motions) return fail("read-failed");
    for (const DirEntry& listed : *motions) {
        // Only .mcf and .ski files from this folder are copied, each to dancer/ under its
        // lower-cased name.
        if (ends_with_nocase(listed.name, ".mcf") || ends_with_nocase(listed.name, ".ski")) {
            add_copy("Kro/DATAS/MOTION/" + listed.name, "dancer/" + ascii_lower(listed.name), motion_weight);
        }
    }

    for (const CdTrack& track : disc_.tracks) {
        if (!track.audio) continue;
        // The weight grows with the track's length: a 4500-frame track weighs 4500 / 150 = 30, the
        // same as the intro sheet.
        add_job(static_cast<double>(track.frames) * (1.0 / 150.0), [this, track](OutputFile& out) {
            auto wav = disc_.audio_track_wav(track);
            if (!wav) return fail("read-failed");
            char name[32];
            // Track 3 gives wav/track03.wav. A larger number prints all its digits and still fits
            // the 32-byte buffer.
            std::snprintf(name, sizeof name, "wav/track%02d.wav", static_cast<int>(track.number));
            out.data = std::move(*wav);
            out.path = name;
            return true;
        });
    }
    return true;
}

}  // namespace kro::extract
