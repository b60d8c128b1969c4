#include <algorithm>
#include <cmath>

#include "engine/tq_sprites.h"
#include "tools/bytes.h"
#include "tools/databuild.h"
#include "tools/pagefile.h"
#include "tools/sprites_art.h"
#include "tools/walls.h"

namespace databuild {

std::vector<uint8_t> EncodeSprite(const Image& img)
{
    int left = 64, right = -1;
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++)
            if (img.at(x, y) != GamePal::Hole) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    if (right < 0)
        left = right = 0;  // an empty sprite: one column without posts
    const int columns = right - left + 1;

    Bytes head, pixels, posts;
    head.u16(left);
    head.u16(right);
    const size_t pixelStart = 4 + 2 * columns;
    std::vector<std::vector<int>> runs(columns);  // start, end pairs per column
    for (int x = left; x <= right; x++)
        for (int y = 0; y < 64;) {
            if (img.at(x, y) == GamePal::Hole) {
                y++;
                continue;
            }
            int start = y;
            while (y < 64 && img.at(x, y) != GamePal::Hole)
                pixels.u8(img.at(x, y++));
            runs[x - left].push_back(start);
            runs[x - left].push_back(y);
        }
    const size_t postStart = pixelStart + pixels.size();
    size_t pixelAt = pixelStart;
    for (int c = 0; c < columns; c++) {
        head.u16(static_cast<unsigned>(postStart + posts.size()));
        for (size_t r = 0; r < runs[c].size(); r += 2) {
            int start = runs[c][r], end = runs[c][r + 1];
            posts.u16(end * 2);
            posts.u16(static_cast<unsigned>(static_cast<int>(pixelAt) - start));
            posts.u16(start * 2);
            pixelAt += end - start;
        }
        posts.u16(0);
    }
    head.append(pixels.data);
    head.append(posts.data);
    return head.data;
}

std::vector<std::vector<uint8_t>> SampleSounds()
{
    constexpr double rate = 7042;
    auto make = [](double seconds, auto wave) {
        std::vector<uint8_t> s(static_cast<size_t>(seconds * rate));
        for (size_t i = 0; i < s.size(); i++) {
            double t = i / rate, v = wave(t, i) * (1.0 - t / seconds);
            s[i] = static_cast<uint8_t>(std::lround(128 + 120 * std::clamp(v, -1.0, 1.0)));
        }
        return s;
    };
    std::vector<std::vector<uint8_t>> sounds;
    // a bow string's twang
    sounds.push_back(make(0.25, [](double t, size_t) { return std::sin(2 * M_PI * 180 * t) * std::exp(-t * 12); }));
    // a door sliding, long enough to span two pages
    sounds.push_back(make(0.8, [](double t, size_t i) {
        return 0.5 * std::sin(2 * M_PI * 55 * t) + 0.3 * ((Noise(static_cast<int>(i), 0, 3) / 127.5) - 1.0);
    }));
    // a pick-up chime
    sounds.push_back(make(0.3, [](double t, size_t) { return std::sin(2 * M_PI * (660 + 900 * t) * t); }));
    // a thud
    sounds.push_back(make(0.2, [](double t, size_t i) {
        return std::exp(-t * 25) * ((Noise(static_cast<int>(i), 1, 5) / 127.5) - 1.0);
    }));
    return sounds;
}

PageSet SamplePages()
{
    PageSet set;
    for (int page = 0; page < NUMWALLPAGES; page++)
        set.pages.push_back(WallTexture(page).columns());
    set.spriteStart = static_cast<int>(set.pages.size());
    Image img;
    for (int shape = 0; shape < NUMSPRITES; shape++)
        set.pages.push_back(SpriteArt(shape, img) ? EncodeSprite(img) : std::vector<uint8_t>());
    set.soundStart = static_cast<int>(set.pages.size());
    Bytes info;
    for (const auto& sound : SampleSounds()) {
        info.u16(static_cast<unsigned>(set.pages.size() - set.soundStart));
        info.u16(static_cast<unsigned>(sound.size() & 0xFFFF));
        for (size_t at = 0; at < sound.size(); at += 4096)
            set.pages.emplace_back(sound.begin() + at, sound.begin() + std::min(sound.size(), at + 4096));
    }
    set.pages.push_back(info.data);
    return set;
}

std::vector<uint8_t> PageFileBytes(const PageSet& set)
{
    const size_t n = set.pages.size();
    Bytes out;
    out.u16(static_cast<unsigned>(n));
    out.u16(set.spriteStart);
    out.u16(set.soundStart);
    uint32_t at = static_cast<uint32_t>(6 + 6 * n);
    for (const auto& page : set.pages) {
        out.u32(page.empty() ? 0 : at);
        at += static_cast<uint32_t>(page.size());
    }
    for (const auto& page : set.pages)
        out.u16(static_cast<unsigned>(page.size() & 0xFFFF));
    for (const auto& page : set.pages)
        out.append(page);
    return out.data;
}

} // namespace databuild

DATABUILD_WRITER(pagefile, 10)
{
    return databuild::WriteFile(ctx.outDir, "vswap.qvd", databuild::PageFileBytes(databuild::SamplePages()));
}
