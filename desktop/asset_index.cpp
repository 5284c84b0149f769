/*
 * Maps asset keys to files in the library and sound folders, and answers lookups against that map.
 * build_asset_index must run before find_asset, find_chart or read_asset_text, which only read the
 * two maps it fills; every build clears them first. Keys are lower-cased "kind:stem" names for the
 * four media folders, up to one subfolder deep. There are also two cfg keys, dancer file names and
 * sfx stems. library_status separately reads the library's json marker and the sounds marker file.
 */
#include "desktop/asset_index.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "desktop/data_folder.h"
#include "desktop/files.h"
#include "engine/assets/asset_key.h"
#include "json/json_value.h"

namespace kro::desktop {
namespace {

namespace fs = std::filesystem;

std::string stem_of(const fs::directory_entry& entry) { return to_utf8(entry.path().filename().stem()); }

// The entries directly in a folder, sorted by name so that the result never depends on the
// order the file system lists them in (two names may differ only by case). A folder that cannot
// be opened gives nothing; an error while listing keeps what was listed before it.
std::vector<fs::directory_entry> list_folder(const fs::path& folder) {
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    const fs::directory_iterator end;
    // Listing stops at the first error and keeps the entries already read.
    while (!error && it != end) {
        entries.push_back(*it);
        it.increment(error);
    }
    std::sort(entries.begin(), entries.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
        return a.path().filename().native() < b.path().filename().native();
    });
    return entries;
}

// The listing's kind, or a status query when it gives none or names a symbolic link.
bool is_folder(const fs::directory_entry& entry) {
    std::error_code error;
    // An error here counts as "not a folder", so the entry is indexed as a file.
    return entry.is_directory(error);
}

void scan_asset_folder(AssetIndex& index, const fs::path& folder, const std::string& prefix) {
    for (const fs::directory_entry& entry : list_folder(folder)) {
        if (!is_folder(entry)) {
            // Folder png, file Title.PNG gives "png:title". The extension is dropped, so names
            // that differ only by extension or case share a key, and the later one in sorted order
            // wins.
            index.asset_files[prefix + ascii_lower(stem_of(entry))] = entry.path();
            continue;
        }
        // Everything inside a subfolder is indexed without descending further: png/ui/Button.png
        // gives "png:ui/button", and a nested folder gets a key too.
        const std::string sub_prefix = prefix + ascii_lower(stem_of(entry)) + "/";
        for (const fs::directory_entry& inner : list_folder(entry.path())) {
            index.asset_files[sub_prefix + ascii_lower(stem_of(inner))] = inner.path();
        }
    }
}

bool path_exists(const fs::path& path) {
    std::error_code error;
    // A failing query counts as absent.
    return fs::exists(path, error) && !error;
}

}  // namespace

bool build_asset_index(AssetIndex& index) { return build_asset_index(index, library_dir(), sfx_dir()); }

bool build_asset_index(AssetIndex& index, const fs::path& library, const fs::path& sounds) {
    // Cleared first so that a rebuild drops files that no longer exist.
    index.asset_files.clear();
    index.chart_files.clear();

    for (const char* kind : {"png", "spr", "wav", "bga"}) {
        scan_asset_folder(index, library / kind, std::string(kind) + ":");
    }
    for (const fs::directory_entry& entry : list_folder(library / "charts")) {
        // Charts are keyed by lower-cased stem with no kind prefix.
        index.chart_files[ascii_lower(stem_of(entry))] = entry.path();
    }
    if (path_exists(library / "stage.cfg")) index.asset_files["cfg:stage"] = library / "stage.cfg";
    if (path_exists(library / "kro.mtl")) index.asset_files["cfg:mtl"] = library / "kro.mtl";
    for (const fs::directory_entry& entry : list_folder(library / "dancer")) {
        // Dancer files keep their extension in the key, e.g. "dancer:rage.3dm".
        if (!is_folder(entry)) index.asset_files["dancer:" + ascii_lower(to_utf8(entry.path().filename()))] = entry.path();
    }
    for (const fs::directory_entry& entry : list_folder(sounds)) {
        // Only an exactly ".wav" extension counts, and the stem keeps its case.
        if (entry.path().extension().native() == ".wav") index.asset_files["sfx:" + stem_of(entry)] = entry.path();
    }
    // Success needs at least one asset key; charts alone do not count.
    return !index.asset_files.empty();
}

const fs::path* find_asset(const AssetIndex& index, std::string_view key) {
    // An exact match, so callers pass keys in their lower-cased form.
    const auto found = index.asset_files.find(std::string(key));
    // Points into the map, so it stays valid only until the next build.
    return found == index.asset_files.end() ? nullptr : &found->second;
}

const fs::path* find_chart(const AssetIndex& index, std::string_view name) {
    const auto found = index.chart_files.find(std::string(name));
    return found == index.chart_files.end() ? nullptr : &found->second;
}

std::string read_asset_text(const AssetIndex& index, std::string_view key, std::string_view fallback) {
    if (const fs::path* path = find_asset(index, key)) {
        if (std::optional<std::string> text = read_file(*path)) return std::move(*text);
    }
    // A missing key or an unreadable file both give the fallback.
    return std::string(fallback);
}

LibraryStatus library_status() { return library_status(library_dir(), sfx_dir()); }

LibraryStatus library_status(const fs::path& library, const fs::path& sounds) {
    LibraryStatus status;
    if (const std::optional<JsonValue> document = read_json_file(library / "library.json")) {
        const JsonValue* version = json_member(*document, "version");
        const JsonValue* source = json_member(*document, "source");
        // Only version 2 marks the library as extracted, and only then is source read.
        if (version && version->kind == json_number && saturate_to_int32(version->number) == 2) {
            status.extracted = true;
            if (source) status.source = source->text;
        }
    }
    // Sounds count as imported when the marker file exists, whatever it holds.
    status.sounds_imported = path_exists(sounds / "sounds.json");
    return status;
}

}  // namespace kro::desktop
