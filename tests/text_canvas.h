// A text-page canvas that records what the layout would draw: words at the
// printer's pen in its colour, pictures, bars, shows and waits. Characters
// are six pixels wide; pictures are 32x32 unless given a size.
#pragma once

#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/qe_vh.h"
#include "menus/tq_text.h"

namespace texttest {

struct Op {
    std::string kind;  // fill, bar, word, picture, cache, show, delay
    int x, y, a, b;
    std::string text;
    Op(std::string k, int x_ = 0, int y_ = 0, int a_ = 0, int b_ = 0, std::string t = "")
        : kind(std::move(k)), x(x_), y(y_), a(a_), b(b_), text(std::move(t))
    {
    }
    bool operator==(const Op&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Op& op)
{
    return os << op.kind << "(" << op.x << "," << op.y << "," << op.a << "," << op.b << ",'" << op.text << "')";
}

inline Op Word(int x, int y, const char* text, int colour = 0)
{
    return {"word", x, y, colour, 0, text};
}

class RecordingCanvas : public TextCanvas {
public:
    std::vector<Op> ops;
    std::map<int, std::pair<int, int>> sizes;
    // Called whenever a page is shown: a stand-in reader can press keys here.
    void (*onShow)() = nullptr;

    void fill(int colour) override { ops.push_back({"fill", 0, 0, colour}); }
    void bar(int x, int y, int w, int h, int colour) override
    {
        ops.push_back({"bar", x, y, w, h, std::to_string(colour)});
    }
    void word(const char* text) override { ops.push_back({"word", px, py, fontcolor, 0, text}); }
    int measure(const char* text) override { return 6 * static_cast<int>(std::strlen(text)); }
    bool pictureSize(int picnum, int& w, int& h) override
    {
        auto it = sizes.find(picnum);
        w = it == sizes.end() ? 32 : it->second.first;
        h = it == sizes.end() ? 32 : it->second.second;
        return true;
    }
    void picture(int x, int y, int picnum) override { ops.push_back({"picture", x, y, picnum}); }
    void cachePicture(int picnum) override { ops.push_back({"cache", 0, 0, picnum}); }
    void show() override
    {
        ops.push_back({"show"});
        if (onShow)
            onShow();
    }
    void delay(int tics) override { ops.push_back({"delay", 0, 0, tics}); }

    std::vector<Op> Of(const std::string& kind) const
    {
        std::vector<Op> out;
        for (const Op& op : ops)
            if (op.kind == kind)
                out.push_back(op);
        return out;
    }
    // The words shown, joined by spaces, without page numbers.
    std::string Text() const
    {
        std::string text;
        for (const Op& op : ops)
            if (op.kind == "word" && op.text.rfind("pg ", 0) != 0)
                text += (text.empty() ? "" : " ") + op.text;
        return text;
    }
};

} // namespace texttest
