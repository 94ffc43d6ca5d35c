/*
 * Paints a glossy shape from a signed distance function that is negative inside, in layers from
 * back to front: soft shadow, outline, lit body, then a white highlight. DrawGlossy wraps one
 * fixed colour as a callable and hands everything to DrawGlossyShaded, which asks for a base
 * colour at each painted point.
 */
#pragma once
// Template bodies of the painting kit (included by canvas.hpp).

namespace qy::art::paint {

template <class Sdf, class BaseFn>
void DrawGlossyShaded(Canvas& cv, Sdf&& sdf, const GlossyStyle& st, BaseFn&& baseAt, Vec2 highlightCentre,
                      Vec2 highlightRadii) {
    if (st.shadowAlpha > 0.0f) {
        const Vec2 off = st.shadowOffset;
        // Sampling at p - off moves the shadow by +off, and the subtraction grows it by half the
        // outline width.
        cv.FillSolid([&](Vec2 p) { return sdf(p - off) - st.outlineWidth * 0.5f; }, Rgba{0.1f, 0.05f, 0.15f, st.shadowAlpha},
                     3.0f);
    }
    cv.FillSolid([&](Vec2 p) { return sdf(p) - st.outlineWidth; }, st.outline);

    // Light from the upper left, towards the viewer (y grows downwards).
    const float lx = -0.45f, ly = -0.6f, lz = 0.66f;
    const float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    const float Lx = lx / ll, Ly = ly / ll, Lz = lz / ll;
    // Half vector between the light and a viewer at (0, 0, 1), used for the specular term.
    float hx = Lx, hy = Ly, hz = Lz + 1.0f;
    const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    hx /= hl, hy /= hl, hz /= hl;

    cv.Fill(sdf, [&](Vec2 p, float d) {
        const float e = 0.75f;
        // Central differences give the outward direction, at the cost of four more sdf calls.
        Vec2 g{sdf(Vec2{p.x + e, p.y}) - sdf(Vec2{p.x - e, p.y}), sdf(Vec2{p.x, p.y + e}) - sdf(Vec2{p.x, p.y - e})};
        const float gl = Length(g);
        g = gl > 1e-5f ? g * (1.0f / gl) : Vec2{0, 0};
        const float t = Clamp01(-d / st.bevel);
        const float u = 1.0f - t;
        // Quarter-circle bevel profile: u = 0.5 gives a slope of 0.58, the edge (u = 1) is capped
        // at 3, and depths beyond the bevel are flat.
        const float slope = std::min(u / std::sqrt(std::max(1.0f - u * u, 1e-4f)), 3.0f);
        float nx = g.x * slope, ny = g.y * slope, nz = 1.0f;
        const float nl = std::sqrt(nx * nx + ny * ny + nz * nz);
        nx /= nl, ny /= nl, nz /= nl;
        const float diffuse = std::max(nx * Lx + ny * Ly + nz * Lz, 0.0f);
        const float shine = std::pow(std::max(nx * hx + ny * hy + nz * hz, 0.0f), 28.0f) * st.specular;
        // Ranges from 0.42 to 1.2, hence the clamping below.
        const float k = 0.42f + 0.78f * diffuse;
        const Rgba base = baseAt(p);
        Rgba c = Scale(base, k);
        c = Mix(c, Rgba{1, 1, 1, 1}, shine);
        c.r = Clamp01(c.r), c.g = Clamp01(c.g), c.b = Clamp01(c.b);
        c.a = base.a;
        return c;
    });

    if (st.gloss > 0.0f && highlightRadii.x > 0.0f) {
        const float top = highlightCentre.y - highlightRadii.y;
        const float span = 2.0f * highlightRadii.y;
        cv.Fill(
            [&](Vec2 p) {
                // The intersection keeps the highlight at least 4 units inside the shape.
                return std::max(SdEllipse(p, highlightCentre, highlightRadii.x, highlightRadii.y), sdf(p) + 4.0f);
            },
            [&](Vec2 p, float) {
                const float v = Clamp01((p.y - top) / span);
                return Rgba{1, 1, 1, st.gloss * (1.0f - v) * (1.0f - v) + 0.05f};
            },
            1.5f);
    }
}

template <class Sdf>
void DrawGlossy(Canvas& cv, Sdf&& sdf, const GlossyStyle& st, Vec2 highlightCentre, Vec2 highlightRadii) {
    const Rgba base = st.base;
    DrawGlossyShaded(
        cv, sdf, st, [base](Vec2) { return base; }, highlightCentre, highlightRadii);
}

}  // namespace qy::art::paint
