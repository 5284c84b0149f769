// The host side of the engine's documents: asset requests, the title and selection documents,
// music tracks by number, names from the select screen and saved machine settings.
#include <SDL_opengl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "desktop/files.h"
#include "desktop/host_clock.h"
#include "desktop/play_mode.h"
#include "engine/assets/asset_key.h"
#include "engine/engine_interface.h"
#include "extract/png_reader.h"

namespace kro::desktop {
namespace {

// Space, tab, newline, vertical tab, form feed and carriage return, tested directly; name_key
// trims these from both ends.
bool is_name_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Answers a sprite request with the file stored under "spr:" plus the key. A missing asset or an
// unreadable file is reported through sprite_missing, so the engine gets an answer either way.
void serve_sprite(App& app, const std::string& key) {
    if (const auto* path = find_asset(app.assets, "spr:" + key)) {
        if (const std::optional<std::string> text = read_file(*path)) {
            provide_sprite(key.c_str(), text->data(), int32_t(text->size()));
            return;
        }
    }
    sprite_missing(key.c_str());
}

// Uploads 8-bit pixels into whatever 2D texture is bound at the time. serve_texture calls it right
// after provide_texture. Any channel count other than 4 is uploaded as RGB.
void upload_pixels(int32_t width, int32_t height, int32_t channels, const uint8_t* pixels) {
    const GLenum format = channels == 4 ? GL_RGBA : GL_RGB;
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
}

// Looks up the part after the first slash before the full key. For example, "stage/arrow" tries
// png:arrow, then png:stage/arrow.
void serve_texture(App& app, const std::string& key) {
    const std::filesystem::path* path = nullptr;
    if (const size_t slash = key.find('/'); slash != std::string::npos) {
        path = find_asset(app.assets, "png:" + key.substr(slash + 1));  // the name without its scope first
    }
    if (!path) path = find_asset(app.assets, "png:" + key);
    if (!path) {
        // Without a file, "white" is made up as one opaque white texel; any other missing key is
        // reported.
        if (key == "white") {
            static const uint8_t white_texel[4] = {0xFF, 0xFF, 0xFF, 0xFF};
            provide_texture(key.c_str(), 1, 1);
            upload_pixels(1, 1, 4, white_texel);
        } else {
            texture_missing(key.c_str());
        }
        return;
    }
    const std::optional<std::string> bytes = read_file(*path);
    // An unreadable or empty file skips decoding and leaves a default Image for the ok check
    // below.
    const extract::Image image = bytes && !bytes->empty()
                                     ? extract::decode_png(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size())
                                     : extract::Image{};
    if (!image.ok) {
        texture_missing(key.c_str());
        return;
    }
    provide_texture(key.c_str(), image.width, image.height);
    upload_pixels(image.width, image.height, image.channels, image.pixels.data());
}

// The selection documents in the order select_load takes them; the language picks md_sel2.
std::vector<std::string> selection_keys() {
    // Setting 8 picks the banner: 1 gives md_sel2e, 2 gives md_sel2c, and any other value gives
    // md_sel2k.
    const int32_t language = machine_setting(8);
    const char* banner = language == 1 ? "bga:md_sel2e" : language == 2 ? "bga:md_sel2c" : "bga:md_sel2k";
    return {"cfg:stage", "bga:md_sel1", banner, "bga:cdsel", "bga:help"};
}

// Reads all five documents before calling select_load. The first missing one sets error_text with
// its key and stops the load.
bool load_selection(App& app) {
    std::vector<std::string> texts;
    for (const std::string& key : selection_keys()) {
        const std::filesystem::path* path = find_asset(app.assets, key);
        std::optional<std::string> text = path ? read_file(*path) : std::nullopt;
        if (!text) {
            app.error_text = key + " is not in the library";
            return false;
        }
        texts.push_back(std::move(*text));
    }
    // Indexes 0 to 4 follow the order of selection_keys, which is the parameter order of
    // select_load.
    if (!select_load(texts[0].data(), int32_t(texts[0].size()), texts[1].data(), int32_t(texts[1].size()),
                     texts[2].data(), int32_t(texts[2].size()), texts[3].data(), int32_t(texts[3].size()),
                     texts[4].data(), int32_t(texts[4].size()))) {
        app.error_text = "stage.cfg or the selection screens could not be read";
        return false;
    }
    return true;
}

}  // namespace

// Drains the engine's request queue. Each request is a four-character prefix followed by a key:
// "spr:" goes to sprites, and every other prefix goes to textures.
void serve_asset_requests(App& app) {
    while (const char* request = next_asset_request()) {
        const std::string text = request;  // the engine's text is reused by the next call
        // A request of four characters or fewer gives an empty key.
        const std::string key = text.size() > 4 ? text.substr(4) : std::string();
        if (text.compare(0, 4, "spr:") == 0) {
            serve_sprite(app, key);
        } else {
            serve_texture(app, key);
        }
    }
}

// Guarded by title_prepared, so it does nothing once the title is up. The title documents are
// fatal when missing, but the selection is not: its failure is only logged and leaves
// selection_ready false, and handle_key then drops the centre pads on the title.
bool prepare_title(App& app) {
    if (app.title_prepared) return true;
    const std::string logo = read_asset_text(app, "bga:telvorin", "");
    const std::string title = read_asset_text(app, "bga:start", "");
    if (logo.empty()) {
        app.error_text = "bga:telvorin is not in the library";
        return false;
    }
    if (title.empty()) {
        app.error_text = "bga:start is not in the library";
        return false;
    }
    if (!attract_load(logo.data(), int32_t(logo.size()), title.data(), int32_t(title.size()))) {
        app.error_text = "telvorin or start could not be read";
        return false;
    }
    app.selection_ready = load_selection(app);
    if (!app.selection_ready) std::fprintf(stderr, "Selection not ready yet: %s.\n", app.error_text.c_str());
    // Pending texture and sprite requests are answered before the attract sequence starts its
    // clock.
    serve_asset_requests(app);
    attract_start(host_now_ms(app));
    app.title_prepared = true;
    return true;
}

// Track 7 becomes "wav:track07" and track 12 becomes "wav:track12". The result is false when the
// asset is missing or play_wav_file refuses it.
bool play_music_track(App& app, int32_t track) {
    char key[32];
    std::snprintf(key, sizeof key, "wav:track%02d", int(track));
    const std::filesystem::path* path = find_asset(app.assets, key);
    return path && play_wav_file(app.mixer, *path, false);
}

std::string name_key(std::string_view text) {
    // Vertical tab and form feed count as blanks here as well; the rest is the library's own naming.
    size_t begin = 0, end = text.size();
    while (begin < end && is_name_blank(text[begin])) ++begin;
    while (end > begin && is_name_blank(text[end - 1])) --end;
    // For example, "  Songs/ABC.wav " is trimmed to "Songs/ABC.wav" before asset_name sees it.
    return asset_name(text.substr(begin, end - begin));
}

// Reads every engine setting in index order and writes only when the list differs from the stored
// one, so an unchanged menu costs no file write. The stored copy is updated even if the write then
// fails.
void save_machine_settings(App& app, const std::filesystem::path& settings_file) {
    std::vector<int32_t> values;
    for (int32_t i = 0; i < machine_setting_count(); ++i) values.push_back(machine_setting(i));
    if (app.settings.machine && *app.settings.machine == values) return;
    app.settings.machine = std::move(values);
    save_settings_to(settings_file, app.settings);  // a failed write only loses the change
}

}  // namespace kro::desktop
