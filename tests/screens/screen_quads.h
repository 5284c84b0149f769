#pragma once
// Looking for drawn elements in a screen's draw list: an element drawn on its own into a fresh list
// must appear in the screen's list as the same run of vertices.

#include <cstring>

#include "engine/render/draw_list.h"

namespace kro::test {

inline bool same_vertex(const Vertex2D& a, const Vertex2D& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// True when every vertex of `part` appears in `whole`, consecutively and in order.
inline bool contains_run(const DrawList& whole, const DrawList& part) {
    const auto& w = whole.vertices_2d;
    const auto& p = part.vertices_2d;
    if (p.empty() || p.size() > w.size()) return false;
    for (size_t start = 0; start + p.size() <= w.size(); ++start) {
        size_t i = 0;
        while (i < p.size() && same_vertex(w[start + i], p[i])) ++i;
        if (i == p.size()) return true;
    }
    return false;
}

}  // namespace kro::test
