/*
 * Builds synthetic game discs for tests and turns them into CHD images. Small byte builders make
 * the formats the disc holds: a RES archive, PTX pictures with one flat colour per plane, a
 * multi-frame intro animation and a 16-byte-per-record sound table. complete_game_disc fills a
 * GameDisc's path-to-bytes map with these builders and the document fixtures, and renders audio
 * tracks with sox. build_chd then writes that map out, runs genisoimage, patches the directory
 * records of names listed in `unreadable`, wraps the ISO as a raw MODE1/2352 track beside the
 * audio files in a cue sheet, and runs chdman. Each shelled step appends its command and output to
 * a log, and any failure makes the builder return an empty result.
 */
#include "support/game_disc.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "extract/ptx_test_encoder.h"
#include "play/document_fixtures.h"

namespace kro::test {
namespace fs = std::filesystem;

namespace {

// Raw CD frame size against the 2048 user-data bytes of a mode 1 sector; each ISO sector fills
// bytes 16 to 2063 of one frame.
constexpr size_t frame_bytes = 2352;
constexpr size_t sector_bytes = 2048;

// Writes the 32-bit value byte by byte, so `at + 3` must already lie inside `bytes`; nothing grows
// the buffer.
void put_le32(Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

void put_be32(Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * (3 - i)));
}

// Packs two decimal digits into one byte for the CD header address, e.g. 42 becomes 0x42; values
// must be 0 to 99.
uint8_t bcd(int value) { return uint8_t((value / 10) << 4 | (value % 10)); }

// Raw mode 1 sectors with sync and header (the error-correction bytes stay zero).
Bytes raw_data_track(const Bytes& iso) {
    // Rounds up so a partial last sector still gets a frame, e.g. a 5000-byte ISO gives 3 sectors
    // and the last copies only 904 bytes, leaving the rest zero.
    size_t sectors = (iso.size() + sector_bytes - 1) / sector_bytes;
    Bytes raw(sectors * frame_bytes, 0);
    for (size_t lba = 0; lba < sectors; ++lba) {
        uint8_t* frame = raw.data() + lba * frame_bytes;
        std::memset(frame + 1, 0xFF, 10);
        // CD addresses count from the 150-frame pregap at 75 frames per second, so LBA 0 is
        // written as 00:02:00 and LBA 4500 (address 4650) as 01:02:00.
        int address = int(lba) + 150;
        frame[12] = bcd(address / 75 / 60);
        frame[13] = bcd(address / 75 % 60);
        frame[14] = bcd(address % 75);
        frame[15] = 1;
        // Clamps the copy for the final, partial sector so it never reads past the end of the ISO.
        size_t take = std::min(sector_bytes, iso.size() - lba * sector_bytes);
        std::memcpy(frame + 16, iso.data() + lba * sector_bytes, take);
    }
    return raw;
}

// Points a file's directory record at a sector far past the end of the disc.
bool make_unreadable(Bytes& iso, const std::string& name) {
    // Directory identifiers in the ISO carry the ";1" version suffix, so the name must match that
    // identifier byte for byte.
    std::string id = name + ";1";
    for (size_t pos = 33; pos + id.size() <= iso.size(); ++pos) {
        // In an ISO 9660 directory record the identifier length sits at offset 32 and the
        // identifier at 33; both must match, and the first match in the image is the one patched.
        if (iso[pos - 1] != id.size() || std::memcmp(iso.data() + pos, id.data(), id.size()) != 0) continue;
        size_t record = pos - 33;
        // The record's extent location is stored twice, little-endian at offset 2 and big-endian
        // at offset 6, and both copies get the same far sector.
        put_le32(iso, record + 2, 0x00F00000);
        put_be32(iso, record + 6, 0x00F00000);
        return true;
    }
    return false;
}

}  // namespace

Bytes text_bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

int run_shell(const std::string& command, std::string& log) {
    // All output of the command goes to a temporary file named after this process, which is read
    // into the log and then removed.
    std::string capture = (fs::temp_directory_path() / ("velostep-shell-" + std::to_string(getpid()) + ".log")).string();
    int status = std::system((command + " > '" + capture + "' 2>&1").c_str());
    std::ifstream in(capture);
    log += "$ " + command + "\n" + std::string(std::istreambuf_iterator<char>(in), {});
    fs::remove(capture);
    // A command that did not exit normally, such as one killed by a signal, is reported as 128
    // rather than a shell exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// Lays out a 16-byte header, one 24-byte record per member, then the members' bytes in order; e.g.
// members of 10 and 5 bytes give a 64-byte header, offsets 0 and 10 and a data size of 15.
Bytes res_archive(const std::vector<std::pair<std::string, Bytes>>& members) {
    size_t data_size = 0;
    for (const auto& [name, bytes] : members) data_size += bytes.size();
    Bytes out(16 + 24 * members.size(), 0);
    // Copies the three letters and the terminating NUL of the literal; bytes 4 to 7 stay zero.
    std::memcpy(out.data(), "RES", 4);
    put_le32(out, 8, uint32_t(members.size()));
    put_le32(out, 12, uint32_t(data_size));
    // Offsets count from the start of the data area, not from the start of the archive.
    uint32_t offset = 0;
    for (size_t i = 0; i < members.size(); ++i) {
        size_t record = 16 + 24 * i;
        // Names longer than 16 bytes are cut to 16, and a 16-byte name has no NUL after it in its
        // record.
        std::memcpy(out.data() + record, members[i].first.data(), std::min<size_t>(16, members[i].first.size()));
        put_le32(out, record + 16, uint32_t(members[i].second.size()));
        put_le32(out, record + 20, offset);
        offset += uint32_t(members[i].second.size());
    }
    for (const auto& [name, bytes] : members) out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

// Derives the other two plane values from the first, e.g. level 20 gives {20, 5, -5} and level -10
// gives {-10, -2, 2} with integer division.
Bytes flat_ptx(int blocks_wide, int blocks_high, int level, bool alpha) {
    return flat_colour_ptx(blocks_wide, blocks_high, {level, level / 4, -level / 4}, alpha);
}

// Each block carries only its first coefficient, so every block of a plane has the same flat
// value; the alpha flag adds a fourth plane.
Bytes flat_colour_ptx(int blocks_wide, int blocks_high, std::array<int, 3> colour, bool alpha) {
    using extract::test::CoefficientBlock;
    using extract::test::PlaneWriter;
    extract::test::PtxPicture picture;
    picture.blocks_wide = uint16_t(blocks_wide);
    picture.blocks_high = uint16_t(blocks_high);
    picture.type = alpha ? 0x82 : 0x81;
    const int planes = alpha ? 4 : 3;
    const int dc[4] = {colour[0], colour[1], colour[2], 40};  // alpha near opaque
    for (int p = 0; p < planes; ++p) {
        PlaneWriter writer(p == 1 || p == 2 ? 1 : 0);
        for (int b = 0; b < blocks_wide * blocks_high; ++b) {
            CoefficientBlock block{};
            block[0] = dc[p];
            writer.block(block);
        }
        picture.planes.push_back(std::move(writer));
    }
    return extract::test::encode_ptx(picture);
}

// Writes a 12-byte header (frame count at 4, total frame data size at 8), a table of 304 frame
// offsets relative to the data area, then the encoded frames.
Bytes intro_animation() {
    constexpr int frames = 304;
    Bytes data;
    Bytes out(12 + 4 * frames, 0);
    std::memcpy(out.data(), "PTX", 4);
    put_le32(out, 4, frames);
    for (int i = 0; i < frames; ++i) {
        put_le32(out, 12 + 4 * size_t(i), uint32_t(data.size()));
        // Each frame is a 20 x 15 block picture whose level steps from -30 to 29 and repeats every
        // 60 frames, so neighbouring frames differ.
        Bytes frame = flat_ptx(20, 15, (i % 60) - 30, false);
        data.insert(data.end(), frame.begin(), frame.end());
    }
    put_le32(out, 8, uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Each input triple becomes one 16-byte record: its first value goes to byte 0, and the low 24
// bits of the second and third values are spread high byte first over bytes 4, 8, 12 and 7, 11,
// 15.
Bytes sound_table(const std::vector<std::array<uint32_t, 3>>& records) {
    Bytes out(16 * records.size(), 0);
    for (size_t i = 0; i < records.size(); ++i) {
        uint8_t* r = out.data() + 16 * i;
        r[0] = uint8_t(records[i][0]);
        uint32_t start = records[i][1], end = records[i][2];
        r[4] = uint8_t(start >> 16), r[8] = uint8_t(start >> 8), r[12] = uint8_t(start);
        r[7] = uint8_t(end >> 16), r[11] = uint8_t(end >> 8), r[15] = uint8_t(end);
    }
    return out;
}

// The data files are fixed test content; `work` is used only as scratch space for the sox output,
// and a failed sox run returns an empty GameDisc.
GameDisc complete_game_disc(const fs::path& work, double audio_seconds, int audio_tracks) {
    GameDisc disc;
    auto& f = disc.files;
    // The lines of this file end in CR LF.
    f["Kro/STAGE.CFG"] = text_bytes("MODE_NAME NORMAL\r\nSONG_NUM 2\r\nSONG 1 0 song1 song1b BASE1\r\nTRACK 0 2\r\n");
    f["Kro/KRO.BIN"] = sound_table({{255, 0, 3}, {127, 4, 9}, {0, 10, 10}});
    f["Kro/DATAS/KRO.MTL"] = text_bytes("material_a\nmaterial_b\n");
    f["Kro/DATAS/GAMESCR.SPR"] = text_bytes("TYPE PATTERN 1 2 3\nT arrow 0 0 64 64 0 0 64 64\n");
    // This archive and ABC.RES hold a mix of builder output and members whose bytes are plain text
    // or a 15-byte stub rather than encoded pictures or animations.
    f["Kro/DATAS/KRO.DAT"] = res_archive({{"FONT.PTX", flat_ptx(2, 1, 20, false)}, {"Logo.Ptx", flat_ptx(1, 2, -10, true)}});

    Bytes scene = test::bga_file(120, 2, 0, test::bga_slots(40, {{0, {"layer_a.ptx", {{}, {}}}}}));
    Bytes bg1 = test::bga_file(100, 3, 5, test::bga_slots(41));
    Bytes bg2 = test::bga_file(90, 3, 7, test::bga_slots(42, {{3, {"bg2pic", {{}}}}}));
    f["Kro/DATAS/RES/ABC.RES"] = res_archive({
        {"MENU.SPR", text_bytes("TYPE ANI\nT menu 0 0 8 8 0 0 8 8\n")},
        {"ICON.PTX", flat_ptx(1, 1, 50, false)},
        {"SCENE.BGA", scene},
        {"NOTES.TXT", text_bytes("no job for this one")},
        {"FAKE.PTX", text_bytes("not a picture at all, long enough")},
        {"TINY.PTX", Bytes{'P', 'T', 'X', 0, 1, 0, 1, 0, 1, 0, 0x81, 0, 100, 0, 0}},  // 15 bytes
    });
    f["Kro/DATAS/RES/XYZ.RES"] = res_archive({{"BG1.BGA", bg1}, {"BG2.BGA", bg2}, {"Pic.Ptx", flat_ptx(2, 2, 0, true)}});
    // Sits in the RES directory beside the archives but is plain text, not res_archive output.
    f["Kro/DATAS/RES/README.TXT"] = text_bytes("not an archive");
    f["Kro/DATAS/TITLE/TITLE1.PTX"] = flat_ptx(3, 2, 70, false);
    f["Kro/DATAS/TITLE/TITLE2.PTX"] = flat_ptx(1, 1, -70, false);
    f["Kro/INTRO.ANI"] = intro_animation();

    test::StfFile song1(150.0f, 4, 2, 0);
    song1.set_row(0, "1000000000000");
    song1.set_row(8, "0010000100000");
    test::StfFile song2(97.5f, 2, 3, 12);
    song2.set_row(3, "0000100001000");
    f["Kro/DATAS/STEP/SONG1.STF"] = song1.bytes;
    f["Kro/DATAS/STEP/SONG2.STF"] = song2.bytes;

    f["Kro/DATAS/MODEL/RAGE.3DM"] = text_bytes(std::string(3000, 'm'));
    f["Kro/DATAS/MODEL/NONSTOP.CAM"] = text_bytes("camera path bytes");
    f["Kro/DATAS/MOTION/RAGE.CON"] = text_bytes("bone vertex lists");
    f["Kro/DATAS/MOTION/B00WALK.MCF"] = text_bytes("motion 0");
    f["Kro/DATAS/MOTION/B01SPIN.MCF"] = text_bytes("motion 1");
    f["Kro/DATAS/MOTION/B00WALK.SKI"] = text_bytes("skin 0");
    f["Kro/DATAS/MOTION/OTHER.DAT"] = text_bytes("ignored");

    // Audio tracks from sox, whole CD frames.
    const char* sounds[] = {"sine 440", "whitenoise vol 0.5"};
    // Tracks alternate between the two sox sounds by index, so track 0 is the sine and track 1 the
    // noise.
    for (int t = 0; t < audio_tracks; ++t) {
        fs::path raw = work / ("audio" + std::to_string(t) + ".raw");
        std::string log;
        std::ostringstream cmd;
        cmd << "sox -n -r 44100 -c 2 -b 16 -e signed-integer -L -t raw '" << raw.string() << "' synth "
            << audio_seconds << ' ' << sounds[t % 2];
        if (run_shell(cmd.str(), log) != 0) return {};
        Bytes samples = read_file(raw);
        // Pads with silence to whole 2352-byte frames; one second of 44.1 kHz stereo 16-bit audio
        // is 176400 bytes, exactly 75 frames, so padding only matters for fractional lengths.
        samples.resize((samples.size() + frame_bytes - 1) / frame_bytes * frame_bytes, 0);
        disc.audio_tracks.push_back(std::move(samples));
        fs::remove(raw);
    }
    return disc;
}

// Expects a GameDisc from complete_game_disc; returns the path of the CHD, or an empty path after
// any failed step, with the log holding what ran.
fs::path build_chd(const GameDisc& disc, const fs::path& work, std::string& log, const std::string& chdman_options) {
    fs::path root = work / "root";
    // Clears the tree from an earlier build so files from a previous disc do not end up in this
    // image.
    fs::remove_all(root);
    for (const auto& [path, bytes] : disc.files) write_file(root / path, bytes);
    fs::path iso_path = work / "data.iso";
    if (run_shell("genisoimage -quiet -V VELOSTEP -o '" + iso_path.string() + "' '" + root.string() + "'", log) != 0) {
        return {};
    }
    Bytes iso = read_file(iso_path);
    // Every name in `unreadable` must have a directory record, otherwise the build fails and says
    // which name was missing.
    for (const std::string& name : disc.unreadable) {
        if (!make_unreadable(iso, name)) {
            log += "no directory record for " + name + "\n";
            return {};
        }
    }
    // The data track is always track 01 in data.bin; audio track t is written as audio<t+2>.bin
    // and numbered TRACK t+2.
    write_file(work / "data.bin", raw_data_track(iso));
    std::ostringstream cue;
    cue << "FILE \"data.bin\" BINARY\r\n  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n";
    for (size_t t = 0; t < disc.audio_tracks.size(); ++t) {
        std::string name = "audio" + std::to_string(t + 2) + ".bin";
        write_file(work / name, disc.audio_tracks[t]);
        char line[128];
        std::snprintf(line, sizeof line, "FILE \"%s\" BINARY\r\n  TRACK %02zu AUDIO\r\n    INDEX 01 00:00:00\r\n",
                      name.c_str(), t + 2);
        cue << line;
    }
    write_file(work / "disc.cue", text_bytes(cue.str()));
    fs::path chd = work / "disc.chd";
    // chdman reads the cue sheet just written, which points at data.bin and the audio files beside
    // it in `work`.
    if (run_shell("chdman createcd -f " + chdman_options + " -i '" + (work / "disc.cue").string() + "' -o '" +
                      chd.string() + "'",
                  log) != 0) {
        return {};
    }
    return chd;
}

}  // namespace kro::test
