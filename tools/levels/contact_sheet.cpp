/*
 * Turns level screenshots into one captioned grid image. LoadSheetEntry decodes a PNG and averages
 * it down to a thumbnail; WriteContactSheet then places the loaded entries, their captions and a
 * heading in a draw list and has it saved. Both take their sizes from ContactSheetLayout, so
 * thumbnails and grid cells agree. The first entry's full size sets the cell for the whole sheet.
 */
#include "contact_sheet.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/render/assets.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/sdl/backend.hpp"

namespace levels {

namespace {

// Each pixel of the small picture is the mean of the block of big ones it covers, so thin
// lines and text fade instead of flickering in and out.
std::vector<uint32_t> Shrink(const std::vector<uint32_t>& src, int sw, int sh, int dw, int dh) {
  std::vector<uint32_t> out(size_t(dw) * size_t(dh));
  for (int y = 0; y < dh; ++y) {
    // Each block ends where the next begins, so no row is skipped or counted twice: 10 rows into 3
    // give 0-3, 3-6 and 6-10. The max keeps at least one row when the target is larger than the
    // source, so n below can't be 0.
    const int y0 = y * sh / dh, y1 = std::max(y0 + 1, (y + 1) * sh / dh);
    for (int x = 0; x < dw; ++x) {
      const int x0 = x * sw / dw, x1 = std::max(x0 + 1, (x + 1) * sw / dw);
      uint64_t sum[4] = {0, 0, 0, 0};
      for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) {
          const uint32_t p = src[size_t(yy) * size_t(sw) + size_t(xx)];
          for (int c = 0; c < 4; ++c) sum[c] += (p >> (24 - 8 * c)) & 0xFFu;
        }
      const uint64_t n = uint64_t(x1 - x0) * uint64_t(y1 - y0);
      uint32_t p = 0;
      // Adding half of n rounds to the nearest value instead of down: a sum of 10 over 4 pixels
      // gives 12 / 4 = 3.
      for (int c = 0; c < 4; ++c) p |= uint32_t((sum[c] + n / 2) / n) << (24 - 8 * c);
      out[size_t(y) * size_t(dw) + size_t(x)] = p;
    }
  }
  return out;
}

}  // namespace

bool LoadSheetEntry(const std::string& png, int level, SheetEntry& entry, std::string* error) {
  std::vector<uint32_t> rgba;
  std::string why;
  if (!qy::sdl::DecodePng(png, entry.shotW, entry.shotH, rgba, why)) {
    if (error) *error = "could not read " + png + ": " + why;
    return false;
  }
  entry.level = level;
  // The count of 1 is arbitrary, as only the thumbnail size is used: 540 x 960 gives 135 x 240.
  const SheetLayout layout = ContactSheetLayout(1, entry.shotW, entry.shotH);
  entry.thumbW = layout.thumbW;
  entry.thumbH = layout.thumbH;
  entry.thumb = Shrink(rgba, entry.shotW, entry.shotH, entry.thumbW, entry.thumbH);
  return true;
}

SheetLayout ContactSheetLayout(int count, int shotW, int shotH) {
  SheetLayout l;
  l.count = std::max(0, count);
  l.columns = std::clamp(l.count, 1, SheetLayout::kMaxColumns);
  // Division rounded up: 23 pictures in 10 columns give 32 / 10 = 3 rows. A count of 0 still gets
  // one row and one column.
  l.rows = std::max(1, (l.count + l.columns - 1) / l.columns);
  l.thumbW = std::max(1, shotW / SheetLayout::kShrink);
  l.thumbH = std::max(1, shotH / SheetLayout::kShrink);
  l.width = std::max(SheetLayout::kMinWidth,
                     2 * SheetLayout::kMargin + l.columns * l.thumbW + (l.columns - 1) * SheetLayout::kGap);
  l.height = SheetLayout::kTitle + SheetLayout::kMargin +
             l.rows * (l.thumbH + SheetLayout::kCaption) + (l.rows - 1) * SheetLayout::kGap;
  return l;
}

qy::Rect SheetLayout::Thumb(int index) const {
  // Index 12 in 10 columns is column 2, row 1. With 135 x 240 thumbnails it starts at x = 16 + 2 *
  // 147 = 310 and y = 44 + 278 = 322.
  const int col = index % columns, row = index / columns;
  return {float(kMargin + col * (thumbW + kGap)), float(kTitle + row * (thumbH + kCaption + kGap)), float(thumbW),
          float(thumbH)};
}

qy::Rect SheetLayout::Caption(int index) const {
  const qy::Rect t = Thumb(index);
  return {t.x, t.y + t.h, t.w, float(kCaption)};
}

bool WriteContactSheet(const std::string& path, const std::vector<SheetEntry>& entries, const std::string& title,
                       std::string* error) {
  qy::DrawList list;
  list.background = qy::Color::FromBytes(43, 30, 58);
  const SheetLayout layout = entries.empty() ? ContactSheetLayout(0, 540, 960)
                                             : ContactSheetLayout(int(entries.size()), entries[0].shotW, entries[0].shotH);
  for (size_t k = 0; k < entries.size(); ++k) {
    const SheetEntry& e = entries[k];
    qy::DrawCmd thumb;
    thumb.kind = qy::DrawCmd::image;
    thumb.sprite = qy::Assets::FromPixels("level-" + std::to_string(e.level), e.thumbW, e.thumbH, e.thumb);
    thumb.src = {0, 0, float(e.thumbW), float(e.thumbH)};
    thumb.dst = layout.Thumb(int(k));
    // A picture larger than the first is cut to the same cell.
    thumb.dst.w = float(std::min(e.thumbW, layout.thumbW));
    thumb.dst.h = float(std::min(e.thumbH, layout.thumbH));
    // The source is cut to the target's size, so pixels are cropped from the right and bottom and
    // not scaled. A smaller picture leaves the rest of its cell as background.
    thumb.src.w = thumb.dst.w;
    thumb.src.h = thumb.dst.h;
    list.Add(std::move(thumb));
    qy::DrawCmd caption;
    caption.kind = qy::DrawCmd::label;
    caption.text = "Level " + std::to_string(e.level);
    caption.fontSize = 16;
    caption.bold = true;
    caption.color = qy::Color::FromBytes(250, 236, 246);
    caption.dst = layout.Caption(int(k));
    list.Add(std::move(caption));
  }
  qy::DrawCmd heading;
  heading.kind = qy::DrawCmd::label;
  heading.text = title;
  heading.fontSize = 20;
  heading.bold = true;
  heading.color = qy::Color::FromBytes(255, 214, 236);
  heading.align = qy::TextAlign::left;
  heading.dst = {float(SheetLayout::kMargin), 0, float(layout.width - 2 * SheetLayout::kMargin), float(SheetLayout::kTitle)};
  list.Add(std::move(heading));
  qy::ScreenshotResult r = qy::sdl::SaveScreenshot(list, layout.width, layout.height, path);
  if (!r.ok && error) *error = r.error;
  return r.ok;
}

}  // namespace levels
