/*
 * Moves scalars, strings and tags between memory and a file through one set of calls, the stream's
 * direction deciding whether a call saves or loads. Binary format stores scalars as little-endian
 * bytes and strings as a length followed by their bytes, and skips tags; text format uses printf
 * and scanf conversions and puts tags in angle brackets. The free serialize overloads at the end
 * pick the conversion for a type and forward to the Stream members, which do nothing while fp is
 * null. The checksum sink sees binary scalars only, not strings or tags.
 */
#include "vxlib/vx_stream.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/tq_quit.h"

namespace vxlib {

void StreamRaise(const char* text)
{
    // Passing the text as an argument keeps a percent sign in it from being read as a conversion.
    Quit("%s", text);
}

namespace StreamStartTag {

// Splits the tag at whitespace: " door  x=3 " gives w[0] = "door" and w[1] = "x=3". Words beyond
// maxArgs are dropped.
Info::Info(const std::string& startTag)
{
    size_t pos = 0;
    int n = 0;
    while (n < maxArgs) {
        while (pos < startTag.size() && std::isspace(static_cast<unsigned char>(startTag[pos])))
            ++pos;
        if (pos >= startTag.size())
            break;
        size_t end = pos;
        while (end < startTag.size() && !std::isspace(static_cast<unsigned char>(startTag[end])))
            ++end;
        w[n++] = startTag.substr(pos, end - pos);
        pos = end;
    }
}

// Matches whole words exactly, case included; the tag's first word is searched too.
bool Info::findArg(const std::string& arg) const
{
    for (const std::string& word : w) {
        if (word == arg)
            return true;
    }
    return false;
}

} // namespace StreamStartTag

Stream::Stream(const char* fileName, StreamDirection::e dir_, StreamFormat::e format_, StreamChecksum* checksum_)
    : dir(dir_), format(format_), checksum(checksum_)
{
    // In text format the second character is already the terminator, so the mode is plain "w" or
    // "r".
    char mode[3] = {dir_ == StreamDirection::out ? 'w' : 'r', format_ == StreamFormat::binary ? 'b' : '\0', '\0'};
    fp = std::fopen(fileName, mode);
    ownsFileHandle = fp != nullptr;
}

Stream::Stream(FILE* fp_, StreamDirection::e dir_, StreamFormat::e format_, StreamChecksum* checksum_)
    : fp(fp_), dir(dir_), format(format_), checksum(checksum_)
{
}

// Closes fp only when ownsFileHandle is set, as the file name constructor does after a successful
// open.
Stream::~Stream()
{
    if (ownsFileHandle && fp)
        std::fclose(fp);
}

// Binary format returns name untouched, so a caller comparing the result with the name it expects
// finds them equal. A text read ignores name and returns what the file holds, or an empty string
// if the next non-space character is not '<'.
std::string Stream::serializeTag(std::string name, StreamTagBitMask tagBits)
{
    if (format == StreamFormat::binary || !fp)
        return name;
    if (isOut()) {
        std::fprintf(fp, "%s<%s%s>%s", (tagBits & StreamTagBits::addPadding) ? pad.c_str() : "",
                     (tagBits & StreamTagBits::isEnd) ? "/" : "", name.c_str(),
                     (tagBits & StreamTagBits::addNewLine) ? "\n" : "");
        return name;
    }
    int c;
    do {
        c = std::getc(fp);
    } while (c != EOF && std::isspace(c));
    std::string tag;
    if (c != '<')
        return tag;  // a stray character is consumed; the caller reports the error
    // Slashes are dropped, so "<level>" and "</level>" both return "level".
    while ((c = std::getc(fp)) != EOF && c != '>') {
        if (c != '/')
            tag.push_back(static_cast<char>(c));
    }
    return tag;
}

// Peeks one byte and puts it back, so the next read still starts with it. At the end of the file
// it also sets readFailed.
bool Stream::binaryInputExhausted()
{
    if (format != StreamFormat::binary || !isIn())
        return false;
    int c = std::getc(fp);
    if (c == EOF) {
        readFailed = true;
        return true;
    }
    std::ungetc(c, fp);
    return false;
}

namespace {

// Left undefined, so a scalar of any size other than 1, 2, 4 or 8 bytes fails to compile.
template <size_t Size>
struct UintOf;
template <>
struct UintOf<1> {
    typedef uint8_t type;
};
template <>
struct UintOf<2> {
    typedef uint16_t type;
};
template <>
struct UintOf<4> {
    typedef uint32_t type;
};
template <>
struct UintOf<8> {
    typedef uint64_t type;
};

// Little-endian image of a scalar; bool is one byte holding 0 or 1.
template <typename T>
void EncodeLE(const T& x, unsigned char* out)
{
    if constexpr (std::is_same_v<T, bool>) {
        out[0] = x ? 1 : 0;
    } else {
        typedef typename UintOf<sizeof(T)>::type Bits;
        Bits bits;
        std::memcpy(&bits, &x, sizeof bits);
        // Shifting the value makes the result independent of the host's byte order: a 16-bit -2 is
        // stored as FE FF.
        for (size_t i = 0; i < sizeof(T); ++i)
            out[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
}

template <typename T>
void DecodeLE(const unsigned char* in, T& x)
{
    if constexpr (std::is_same_v<T, bool>) {
        x = in[0] != 0;
    } else {
        typedef typename UintOf<sizeof(T)>::type Bits;
        Bits bits = 0;
        // The cast must come before the shift: a promoted int is too narrow for the upper bytes of
        // a double.
        for (size_t i = 0; i < sizeof(T); ++i)
            bits |= static_cast<Bits>(in[i]) << (8 * i);
        std::memcpy(&x, &bits, sizeof bits);
    }
}

// What a text read stores into: the byte is read as a signed 8-bit number.
template <typename T>
struct TextSlot {
    typedef T type;
};
template <>
struct TextSlot<unsigned char> {
    typedef signed char type;
};

} // namespace

template <typename T>
void Stream::serialize(T& x, const char* fmt)
{
    if (!fp)
        return;
    if (format == StreamFormat::binary) {
        constexpr size_t size = std::is_same_v<T, bool> ? 1 : sizeof(T);
        unsigned char bytes[size];
        if (isOut()) {
            EncodeLE(x, bytes);
            std::fwrite(bytes, 1, size, fp);
        } else if (std::fread(bytes, 1, size, fp) == size) {
            // NOTE: the sink gets the bytes as read, so a bool byte other than
            // 0 or 1 still sums as it lies in the file.
            DecodeLE(bytes, x);
        } else {
            EncodeLE(x, bytes);  // a short read keeps the value and sums it
        }
        // Runs in both directions, so writing values and reading them back feed the sink the same
        // bytes.
        if (checksum)
            checksum->update(bytes, size);
        return;
    }
    if (!fmt)
        return;
    // Writing uses the slot type too: byte 200 goes out as -56, and reading -56 casts back to 200.
    typedef typename TextSlot<T>::type Slot;
    if (isOut()) {
        if constexpr (std::is_same_v<T, bool>)
            std::fprintf(fp, fmt, static_cast<int>(x));
        else
            std::fprintf(fp, fmt, static_cast<Slot>(x));
        return;
    }
    if constexpr (std::is_same_v<T, bool>) {
        int i = 0;  // text bools normally go through the string form
        if (std::fscanf(fp, fmt, &i) != 1)
            StreamRaise("failed to parse item");
        x = i != 0;
    } else {
        Slot slot = static_cast<Slot>(x);
        if (std::fscanf(fp, fmt, &slot) != 1)
            StreamRaise("failed to parse item");
        x = static_cast<T>(slot);
    }
}

// The template's body is visible only here, so each type used elsewhere needs its own line.
template void Stream::serialize<bool>(bool&, const char*);
template void Stream::serialize<unsigned char>(unsigned char&, const char*);
template void Stream::serialize<short>(short&, const char*);
template void Stream::serialize<int>(int&, const char*);
template void Stream::serialize<unsigned int>(unsigned int&, const char*);
template void Stream::serialize<double>(double&, const char*);

void Stream::serializeString(std::string& x)
{
    if (!fp)
        return;
    if (format == StreamFormat::binary) {
        if (isOut()) {
            unsigned char bytes[4];
            EncodeLE(static_cast<int32_t>(x.size()), bytes);
            std::fwrite(bytes, 1, 4, fp);
            if (!x.empty())
                std::fwrite(x.data(), 1, x.size(), fp);
            return;
        }
        unsigned char bytes[4];
        // Stays 0 when the length itself cannot be read, which leaves the string empty; a negative
        // length does the same.
        int32_t length = 0;
        if (std::fread(bytes, 1, 4, fp) == 4)
            DecodeLE(bytes, length);
        x.clear();
        // A damaged length stops at the end of the file rather than looping on.
        for (int32_t i = 0; i < length; ++i) {
            int c = std::getc(fp);
            if (c == EOF) {
                readFailed = true;
                break;
            }
            x.push_back(static_cast<char>(c));
        }
        return;
    }
    if (isOut()) {
        std::fputs(x.c_str(), fp);
        return;
    }
    x.clear();
    int c;
    while ((c = std::getc(fp)) != EOF) {
        // Text runs up to the next '<', which is put back for serializeTag to find. Whitespace
        // before it stays in the string.
        if (c == '<') {
            std::ungetc(c, fp);
            break;
        }
        x.push_back(static_cast<char>(c));
    }
}

void serialize(Stream& stream, unsigned char& x) { stream.serialize(x, "%hhd"); }
void serialize(Stream& stream, short& x) { stream.serialize(x, "%hd"); }
void serialize(Stream& stream, int& x) { stream.serialize(x, "%d"); }
void serialize(Stream& stream, unsigned int& x) { stream.serialize(x, "%u"); }
void serialize(Stream& stream, double& x) { stream.serialize(x, "%lf"); }
void serialize(Stream& stream, std::string& x) { stream.serializeString(x); }

void serialize(Stream& stream, bool& x)
{
    if (stream.format == StreamFormat::binary) {
        stream.serialize(x, nullptr);
        return;
    }
    std::string text = x ? "true" : "false";
    stream.serializeString(text);
    // A search rather than a comparison, because the text read may carry whitespace: " true\n" is
    // true, and text without "true" is false.
    if (stream.isIn())
        x = text.find("true") != std::string::npos;
}

} // namespace vxlib
