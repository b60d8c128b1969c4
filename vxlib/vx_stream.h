// The serialisation stream: one routine per type serves writing and reading,
// in a compact binary form (saved games, through a checksum sink) and a tagged
// text form (the text data files).
#pragma once

#include <cstddef>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "vxlib/vx_mat.h"
#include "vxlib/vx_vec.h"

namespace vxlib {

namespace StreamDirection {
enum e { in = 0, out = 1 };
}

namespace StreamFormat {
enum e { binary = 0, text = 1 };

// The formats in which a named value takes part.
struct Permitted {
    e vals[2] = {binary, binary};
    int len = 1;

    constexpr explicit Permitted(e x) : vals{x, x}, len(1) {}
    constexpr Permitted(e x, e y) : vals{x, y}, len(2) {}
    constexpr bool enabled(e x) const
    {
        return len == 2 ? (x == vals[0] || x == vals[1]) : (len == 1 && x == vals[0]);
    }
};

inline constexpr Permitted allPermitted{binary, text};
inline constexpr Permitted binaryPermitted{binary};
inline constexpr Permitted textPermitted{text};
} // namespace StreamFormat

namespace StreamTagBits {
enum e { addPadding = 1, addNewLine = 2, isEnd = 4 };
}
typedef int StreamTagBitMask;

namespace StreamStartTag {
enum e { maxArgs = 4 };

// The words of a start tag read in text input: `<item copy lamp noread>`.
struct Info {
    std::string w[maxArgs];

    explicit Info(const std::string& startTag);
    bool findArg(const std::string& arg) const;
    bool store() const { return findArg("store"); }
    bool copy() const { return findArg("copy"); }
    bool noread() const { return findArg("noread"); }
    bool needsStore() const { return copy() || store(); }
    const std::string& getTag() const { return w[0]; }
    const std::string& getStoreName() const { return w[2]; }
};
} // namespace StreamStartTag

// Folds the bytes of binary scalars into a running value (the saved game's sum).
class StreamChecksum {
public:
    virtual ~StreamChecksum() = default;
    virtual void update(void* data, size_t size) = 0;
};

// Ends the program through Quit with one of the stream's error texts. Nothing
// in the game catches stream errors, so this is where they surface.
[[noreturn]] void StreamRaise(const char* text);

class Stream {
public:
    FILE* fp = nullptr;
    bool ownsFileHandle = false;
    StreamDirection::e dir;
    StreamFormat::e format;
    std::string pad;
    int totalBytes = 0;
    StreamChecksum* checksum = nullptr;

    // A missing file leaves fp null; nothing is serialised through it then.
    Stream(const char* fileName, StreamDirection::e dir_, StreamFormat::e format_, StreamChecksum* checksum_);
    Stream(FILE* fp_, StreamDirection::e dir_, StreamFormat::e format_, StreamChecksum* checksum_);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    bool isIn() const { return dir == StreamDirection::in; }
    bool isOut() const { return dir == StreamDirection::out; }
    bool isText() const { return format == StreamFormat::text; }

    std::string serializeTag(std::string name, StreamTagBitMask tagBits);
    std::string serializeStartTag(const std::string& name) { return serializeTag(name, StreamTagBits::addPadding); }
    std::string serializeEndTag(const std::string& name)
    {
        return serializeTag(name, StreamTagBits::addNewLine | StreamTagBits::isEnd);
    }

    // The scalar primitive (bool, unsigned char, short, int, unsigned int,
    // double). A null format does nothing in text form.
    template <typename T>
    void serialize(T& x, const char* fmt);

    // Binary strings and containers whose length runs past the end of the file.
    // Reading stops there and the stream is marked failed; the saved game's
    // checksum then rejects the section.
    bool failed() const { return readFailed; }
    // The most items a binary container may claim on reading; a larger count
    // reads nothing and marks the stream failed. Unbounded by default.
    unsigned int maxItems = ~0u;
    void markFailed() { readFailed = true; }
    // Binary input with nothing left: a container stops reading its items.
    bool binaryInputExhausted();

    void serializeString(std::string& x);

private:
    bool readFailed = false;
};

// A named value: the name is the tag in text form and leaves no trace in binary.
template <typename T>
struct StreamNvp {
    std::string name;
    T& val;
    StreamFormat::Permitted perm;

    StreamNvp(std::string name_, T& val_, StreamFormat::Permitted perm_) : name(std::move(name_)), val(val_), perm(perm_)
    {
    }
};

template <typename T>
StreamNvp<T> makenvp(std::string name, T& val)
{
    return StreamNvp<T>(std::move(name), val, StreamFormat::allPermitted);
}

// Scalars, strings and bools.
void serialize(Stream& stream, unsigned char& x);
void serialize(Stream& stream, short& x);
void serialize(Stream& stream, int& x);
void serialize(Stream& stream, unsigned int& x);
void serialize(Stream& stream, double& x);
void serialize(Stream& stream, bool& x);
void serialize(Stream& stream, std::string& x);

template <typename T>
void serialize(Stream& stream, StreamNvp<T> nvp);
template <typename T>
void serialize(Stream& stream, std::vector<T>& x);
template <typename K, typename V>
void serialize(Stream& stream, std::map<K, V>& x);
template <typename K, typename V>
void serialize(Stream& stream, std::pair<K, V>& x);
template <typename T, int N>
void serialize(Stream& stream, Point<T, N>& x);
template <typename T, int N>
void serialize(Stream& stream, PointPair<T, N>& x);
template <typename T, int N>
void serialize(Stream& stream, Mat<T, N>& x);
void serialize(Stream& stream, Xform& x);

template <typename T>
Stream& operator&(Stream& stream, StreamNvp<T> nvp)
{
    serialize<T>(stream, nvp);
    return stream;
}

template <typename T>
Stream& operator&(Stream& stream, T& x)
{
    serialize(stream, x);
    return stream;
}

// The per-type store of "store" and "copy": lives from its first use to exit,
// shared by every text stream.
template <typename T>
std::map<std::string, T>& objStore()
{
    static std::map<std::string, T>* store = new std::map<std::string, T>;
    return *store;
}

// The tagged-value procedure.
template <typename T>
void serialize(Stream& stream, StreamNvp<T> nvp)
{
    if (!nvp.perm.enabled(stream.format) || !stream.fp)
        return;
    if (stream.isIn() && stream.isText()) {
        std::string startTag = stream.serializeStartTag(nvp.name);
        StreamStartTag::Info startTagInfo(startTag);
        if (startTagInfo.getTag() != nvp.name)
            StreamRaise("unexpected tag");
        if (startTagInfo.needsStore()) {
            std::map<std::string, T>& store = objStore<T>();
            if (startTagInfo.copy()) {
                try {
                    nvp.val = store.at(startTagInfo.getStoreName());
                } catch (const std::out_of_range& e) {
                    StreamRaise(e.what());
                }
            }
            if (!startTagInfo.noread())
                stream & nvp.val;
            if (startTagInfo.store())
                store.emplace(startTagInfo.getStoreName(), nvp.val);  // the first value stored wins
        } else if (!startTagInfo.noread()) {
            stream & nvp.val;
        }
        std::string endTag = stream.serializeEndTag(nvp.name);
        if (endTag != startTagInfo.getTag())
            StreamRaise("tag mismatch");
        return;
    }
    std::string startTag = stream.serializeStartTag(nvp.name);
    if (startTag != nvp.name)
        StreamRaise("unexpected tag");
    stream & nvp.val;
    std::string endTag = stream.serializeEndTag(nvp.name);
    if (endTag != startTag)
        StreamRaise("tag mismatch");
}

// Lists and maps: "count", then that many "item"s. Reading replaces the
// contents; binary input stops at the end of the file whatever the count says.
template <typename Item, typename Container, typename Add>
void serializeCountedItems(Stream& stream, Container& x, Add add)
{
    if (!stream.fp)
        return;
    unsigned int count = static_cast<unsigned int>(x.size());
    stream & makenvp("count", count);
    if (stream.isIn()) {
        x.clear();
        if (!stream.isText() && count > stream.maxItems) {
            stream.markFailed();
            return;
        }
        for (unsigned int i = 0; i < count; ++i) {
            if (stream.binaryInputExhausted())
                break;
            Item item{};
            stream & makenvp("item", item);
            add(std::move(item));
        }
    } else {
        for (const auto& entry : x) {
            Item item(entry);
            stream & makenvp("item", item);
        }
    }
}

template <typename T>
void serialize(Stream& stream, std::vector<T>& x)
{
    serializeCountedItems<T>(stream, x, [&x](T&& item) { x.push_back(std::move(item)); });
}

template <typename K, typename V>
void serialize(Stream& stream, std::map<K, V>& x)
{
    // A repeated key keeps its first value.
    serializeCountedItems<std::pair<K, V>>(stream, x, [&x](std::pair<K, V>&& item) { x.insert(std::move(item)); });
}

template <typename K, typename V>
void serialize(Stream& stream, std::pair<K, V>& x)
{
    stream & makenvp("first", x.first);
    stream & makenvp("second", x.second);
}

template <typename T, int N>
void serialize(Stream& stream, Point<T, N>& x)
{
    for (int i = 0; i < N; ++i)
        stream & makenvp("item", x.v[i]);
}

template <typename T, int N>
void serialize(Stream& stream, PointPair<T, N>& x)
{
    stream & makenvp("first", x.p[0]);
    stream & makenvp("second", x.p[1]);
}

// Row by row.
template <typename T, int N>
void serialize(Stream& stream, Mat<T, N>& x)
{
    for (int i = 0; i < x.rows; ++i)
        for (int j = 0; j < x.cols; ++j)
            stream & makenvp("item", x.at(i, j));
}

// Both matrices in full: the inverse is neither recomputed nor checked.
inline void serialize(Stream& stream, Xform& x)
{
    stream & makenvp("mat", x.mat);
    stream & makenvp("invMat", x.invMat);
}

// An enumeration travels as an int; no range check. Give E a fixed
// underlying type so that any stored number is a defined value.
template <typename E>
void serializeEnum(Stream& stream, E& x)
{
    int i = static_cast<int>(x);
    stream & i;
    x = static_cast<E>(i);
}

} // namespace vxlib
