#include "desktop/import_commands.h"

#include <memory>
#include <new>
#include <span>
#include <system_error>

#include "desktop/data_folder.h"
#include "desktop/disc_file.h"
#include "desktop/files.h"
#include "extract/extractor.h"
#include "extract/sound_rom.h"

namespace kro::desktop {
namespace {

constexpr size_t rom_address_limit = size_t{1} << 24;

void empty_folder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);  // what cannot be removed is simply overwritten
}

std::span<const uint8_t> as_bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The disc import without the guard against running out of memory.
std::string extract_disc_unguarded(const std::filesystem::path& image, const std::filesystem::path& library,
                                   const ProgressFn& progress) {
    extract::Extractor extractor;
    if (!extractor.open(std::make_unique<DiscFile>(image))) return extractor.error();

    empty_folder(library);
    extract::OutputFile file;
    int files = 0;
    int last = -1;
    while (extractor.step(file)) {
        if (!write_file(library / path_from_utf8(file.path.c_str()), reinterpret_cast<const char*>(file.data.data()),
                        file.data.size())) {
            return "no-space";
        }
        double total = extractor.total_weight();
        int percent = total > 0.0 ? static_cast<int>(extractor.done_weight() / total * 100.0) : 0;
        if (percent != last && progress) progress(percent);
        last = percent;
        ++files;
    }
    if (!extractor.error().empty()) return extractor.error();

    std::string marker = "{\"version\":2,\"source\":" + json_quote(to_utf8(image.filename())) +
                         ",\"files\":" + std::to_string(files) + "}\n";
    return write_file(library / "library.json", marker) ? "" : "no-space";
}

// The table and the ROM decoded into sounds; empty when either is missing or refused, or when
// they need more memory than there is.
std::vector<std::vector<uint8_t>> decode_sounds(const std::filesystem::path& rom, const std::filesystem::path& library) {
    try {
        auto table = read_file(library / "kro.bin");
        // Sound addresses are 24-bit: no byte past the first 16 MiB is ever read, so no more is loaded.
        auto rom_bytes = table ? read_file_prefix(rom, rom_address_limit) : std::nullopt;
        if (!rom_bytes) return {};
        return extract::decode_sound_rom(as_bytes(*table), as_bytes(*rom_bytes));
    } catch (const std::bad_alloc&) {
        return {};
    }
}

// An allocation failure left after the reading side has turned its own into keys comes from
// writing the output: the import ends with "no-space" instead of aborting.
template <typename Import>
std::string guarded(const Import& import) {
    try {
        return import();
    } catch (const std::bad_alloc&) {
        return "no-space";
    }
}

std::string import_sounds_unguarded(const std::filesystem::path& rom, const std::filesystem::path& library,
                                    const std::filesystem::path& sfx, const ProgressFn& progress) {
    const auto sounds = decode_sounds(rom, library);
    if (sounds.empty()) return "wrong-sound-rom";

    empty_folder(sfx);
    unsigned count = static_cast<unsigned>(sounds.size());
    for (unsigned n = 0; n < count; ++n) {
        const auto& wav = sounds[n];
        if (!write_file(sfx / (std::to_string(n) + ".wav"), reinterpret_cast<const char*>(wav.data()), wav.size())) {
            return "no-space";
        }
        if (progress) progress(static_cast<int>(uint64_t{100} * (n + 1) / count));
    }
    std::string marker = "{\"count\":" + std::to_string(count) + "}\n";
    return write_file(sfx / "sounds.json", marker) ? "" : "no-space";
}

}  // namespace

std::string extract_disc_into(const std::filesystem::path& image, const std::filesystem::path& library,
                              const ProgressFn& progress) {
    return guarded([&] { return extract_disc_unguarded(image, library, progress); });
}

std::string import_sounds_into(const std::filesystem::path& rom, const std::filesystem::path& library,
                               const std::filesystem::path& sfx, const ProgressFn& progress) {
    return guarded([&] { return import_sounds_unguarded(rom, library, sfx, progress); });
}

std::string extract_disc(const std::filesystem::path& image, const ProgressFn& progress) {
    return extract_disc_into(image, library_dir(), progress);
}

std::string import_sounds(const std::filesystem::path& rom, const ProgressFn& progress) {
    return import_sounds_into(rom, library_dir(), sfx_dir(), progress);
}

}  // namespace kro::desktop
