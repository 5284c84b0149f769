/*
 * Uploads the in-memory UI atlas image as a GL texture once, and fills the caller's Texture only
 * after the pixels are sent.
 */
#include <GL/gl.h>

#include "engine/render/renderer.h"
#include "engine/ui/ui_atlas.h"

namespace kro {

void ensure_ui_atlas(Texture& atlas) {
    if (texture_loaded(atlas)) return;
    const UiAtlasImage image = make_ui_atlas();
    const uint32_t id = create_texture();
    // Rows are tightly packed RGBA bytes, so GL must not expect padding at row ends.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(image.width), GLsizei(image.height), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    atlas = Texture{int32_t(id), int32_t(image.width), int32_t(image.height)};
}

}  // namespace kro
