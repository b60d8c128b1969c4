// Glass panes and fences of the watch rooms, with the glass's hit mask: the
// shapes the line tests read texel by texel, so each has opaque and open parts.
#include "engine/tq_sprites.h"
#include "tools/sprites_art.h"

namespace {

using databuild::Image;
using GamePal::Shade;

// The pane's frame: columns 4-59, rows 8-63 (the top eighth is open).
constexpr int kPaneX = 4, kPaneY = 8, kPaneW = 56, kPaneH = 56;

void Glass(Image& img)
{
    // A thin steel frame round a pane drawn as a fine checker of pale sky,
    // so what stands behind shows through the gaps.
    img.frame(kPaneX, kPaneY, kPaneW, kPaneH, Shade(GamePal::Steel, 9));
    img.frame(kPaneX + 1, kPaneY + 1, kPaneW - 2, kPaneH - 2, Shade(GamePal::Steel, 6));
    for (int y = kPaneY + 2; y < kPaneY + kPaneH - 2; ++y)
        for (int x = kPaneX + 2; x < kPaneX + kPaneW - 2; ++x)
            if ((x + y) % 2 == 0)
                img.set(x, y, (x - y + 64) % 23 < 3 ? GamePal::Sky + 6 : GamePal::Sky + 4);
}

// What shots meet: the whole pane and its frame, solid.
void GlassHitMask(Image& img)
{
    img.rect(kPaneX, kPaneY, kPaneW, kPaneH, 15);
}

// A wire mesh between two posts under a top rail: wires on the rows and
// columns 4 mod 8, open squares between them.
void WireFence(Image& img)
{
    const uint8_t wire = Shade(GamePal::Steel, 10);
    for (int y = 4; y < 64; y += 8)
        img.rect(3, y, 58, 1, wire);
    for (int x = 4; x < 64; x += 8)
        img.rect(x, 3, 1, 61, wire);
    img.shadedRect(0, 0, 3, 64, GamePal::Steel, 6, 3);
    img.shadedRect(61, 0, 3, 64, GamePal::Steel, 6, 4);
    img.shadedRect(0, 0, 64, 3, GamePal::Steel, 7, 5);
}

// A low wooden rail fence: two rails on three posts, open above and between.
void RailFence(Image& img)
{
    for (int x : {2, 30, 58})
        img.shadedRect(x, 34, 4, 30, GamePal::Wood, 8, 6);
    img.shadedRect(0, 38, 64, 4, GamePal::Wood, 10, 7);
    img.shadedRect(0, 50, 64, 4, GamePal::Wood, 9, 8);
}

} // namespace

SPRITE_ART(watch)
{
    switch (shape) {
    case SPR_GLASS: Glass(img); return true;
    case SPR_HITMASK_GLASS: GlassHitMask(img); return true;
    case SPR_FENCE: WireFence(img); return true;
    case SPR_FENCE1: RailFence(img); return true;
    default: return false;
    }
}
