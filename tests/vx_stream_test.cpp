/*
 * Drives a Stream over temporary and in-memory files and pins down what its text and binary
 * formats read, write and refuse. Written runs a lambda against an output stream and returns the
 * bytes; ReadText, or a MemFile with its own Stream, feeds bytes back through the same operators.
 * Bad text input ends in a quit, which testenv::ExpectQuit turns into a message to compare, while
 * damaged binary input is judged by the values left behind and by failed(). Checksum behaviour is
 * seen through RecordingSink or FileCrc::Obj. Values stored under a key in a start tag outlive
 * their stream, so key names are shared between reads.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/tq_filecrc.h"
#include "tests/support/test_env.h"
#include "vxlib/vx_stream.h"

using namespace vxlib;

namespace lamps {

// A record of the kind the data files hold; `hidden` is not listed by its
// serialize function.
struct Lamp {
    int id = 0;
    double power = 1;
    std::string name = "none";
    int hidden = 0;
};

// Sits in the namespace of Lamp so that argument-dependent lookup can find it from inside the
// library. The same chain serves reading and writing.
void serialize(Stream& stream, Lamp& x)
{
    // The order is the layout: binary output carries no names, so swapping two members here would
    // make earlier binary data read wrongly.
    stream & makenvp("id", x.id) & makenvp("power", x.power) & makenvp("name", x.name);
}

} // namespace lamps

namespace {

// An in-memory file holding `text`, closed when the test's scope ends.
struct MemFile {
    // Backs the FILE: fmemopen reads straight from this buffer, so it has to stay alive and
    // unchanged until fp is closed. The destructor body closes fp before the members are
    // destroyed.
    std::string bytes;
    FILE* fp;
    explicit MemFile(const std::string& text) : bytes(text)
    {
        // fmemopen may refuse a size of zero, so empty text gets an empty temporary file instead,
        // which reads as immediate end of file.
        fp = bytes.empty() ? std::tmpfile() : fmemopen(bytes.data(), bytes.size(), "rb");
    }
    ~MemFile() { std::fclose(fp); }
};

// Writes into a temporary file and hands back what was written.
std::string Written(StreamFormat::e format, StreamChecksum* sink, const std::function<void(Stream&)>& body)
{
    // This function owns fp. The stream lives in the inner block only, so it is finished before
    // the file is read back, and fp must still be open after it.
    FILE* fp = std::tmpfile();
    {
        Stream s(fp, StreamDirection::out, format, sink);
        body(s);
    }
    std::string out;
    // Going from writing to reading on one FILE needs a repositioning call in between; this one
    // also flushes what was written.
    std::rewind(fp);
    // An int, not a char, so that a written 0xFF byte is not taken for EOF; the binary tests do
    // write such bytes.
    int c;
    while ((c = std::getc(fp)) != EOF)
        out.push_back(static_cast<char>(c));
    std::fclose(fp);
    return out;
}

void ReadText(const std::string& text, const std::function<void(Stream&)>& body)
{
    // Declared before the stream so that it is destroyed after it, keeping the FILE open for the
    // stream's whole life.
    MemFile f(text);
    Stream s(f.fp, StreamDirection::in, StreamFormat::text, nullptr);
    body(s);
}

// Records every update the stream makes, one entry per call.
struct RecordingSink : StreamChecksum {
    // Holds copies made with an explicit size, so zero bytes survive and later changes to the
    // caller's buffer don't show. The split into entries matters as much as the bytes.
    std::vector<std::string> calls;
    void update(void* data, size_t size) override { calls.emplace_back(static_cast<char*>(data), size); }
};

struct TextCase {
    const char* input;
    const char* error;  // null: reads `expected`
    // Ignored when `error` is set.
    short expected;
};

// Start tags are lenient: blanks around the name and surplus words pass. End tags are strict about
// blanks, yet a doubled slash is accepted. A number may have blanks around it, but in "2 3" the 2
// is read and the 3 stands where the end tag is due, giving "tag mismatch".
TEST(StreamText, NamedShortResultsAndErrors)
{
    const TextCase cases[] = {
        {"<tictime> 10 </tictime>", nullptr, 10},
        {"<tictime>ten</tictime>", "failed to parse item", 0},
        {"<y>1</y>", "unexpected tag", 0},
        {"<tictime>1</y>", "tag mismatch", 0},
        {"<tictime>1", "tag mismatch", 0},
        {"<tictime>1<//tictime>", nullptr, 1},
        {"<tictime noread></tictime>", nullptr, 77},
        {"<tictime noread>5</tictime>", "tag mismatch", 0},
        {"< tictime >3</tictime>", nullptr, 3},
        {"<tictime>3</tictime >", "tag mismatch", 0},
        {"<tictime a b c ignored>4</tictime>", nullptr, 4},
        {"x<tictime>1</tictime>", "unexpected tag", 0},
        {"", "unexpected tag", 0},
        {"<tictime>2 3</tictime>", "tag mismatch", 0},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input);
        // Set afresh for each case. The noread case expects exactly this 77, which proves the
        // variable was left alone.
        short tictime = 77;
        // Kept as a callable so the same read can run either under ExpectQuit or directly.
        auto body = [&] { ReadText(c.input, [&](Stream& s) { s & makenvp("tictime", tictime); }); };
        if (c.error) {
            EXPECT_EQ(testenv::ExpectQuit(body).message, c.error);
        } else {
            body();
            EXPECT_EQ(tictime, c.expected);
        }
    }
}

// A bool is true when its text contains lower-case "true" anywhere, so "untrue!" counts. Anything
// else, such as "1" or "TRUE", reads as false without an error.
TEST(StreamText, BoolsStringsAndBytes)
{
    struct BoolCase {
        const char* text;
        bool value;
    } bools[] = {{"true", true}, {"untrue!", true}, {"TRUE", false}, {"1", false}, {"yes", false}};
    for (const BoolCase& c : bools) {
        // Starts as the opposite of the expected value, so a read that changes nothing fails the
        // check.
        bool b = !c.value;
        ReadText(std::string("<b>") + c.text + "</b>", [&](Stream& s) { s & makenvp("b", b); });
        EXPECT_EQ(b, c.value) << c.text;
    }

    std::string str;
    // Blanks belong to a string's value, unlike those around a number.
    ReadText("<s>  padded text </s>", [&](Stream& s) { s & makenvp("s", str); });
    EXPECT_EQ(str, "  padded text ");

    // A "<" inside a written string cuts it and the end tag no longer matches.
    std::string lt = "a<b";
    std::string text = Written(StreamFormat::text, nullptr, [&](Stream& s) { s & makenvp("s", lt); });
    EXPECT_EQ(text, "<s>a<b</s>\n");
    auto ev = testenv::ExpectQuit([&] { ReadText(text, [&](Stream& s) { s & makenvp("s", str); }); });
    EXPECT_EQ(ev.message, "tag mismatch");
    // The value is assigned before the end tag is checked, so it keeps the part up to the "<" even
    // though the read quits.
    EXPECT_EQ(str, "a");

    // Text format writes a byte as a signed number: 200 - 256 = -56. Converting -56 back to
    // unsigned char gives 200 again.
    unsigned char byteVal = 200;
    text = Written(StreamFormat::text, nullptr, [&](Stream& s) { s & makenvp("c", byteVal); });
    EXPECT_EQ(text, "<c>-56</c>\n");
    byteVal = 0;
    ReadText(text, [&](Stream& s) { s & makenvp("c", byteVal); });
    EXPECT_EQ(byteVal, 200);
}

TEST(StreamText, WrittenLayoutOfScalarsAndLists)
{
    double d = 1.5;
    // Above the largest 32-bit signed int, so signed formatting would show up as a negative
    // number.
    unsigned int u = 4000000000u;
    bool b = true;
    std::vector<std::string> faceAnim = {"ft"};
    std::string text = Written(StreamFormat::text, nullptr, [&](Stream& s) {
        s & makenvp("d", d) & makenvp("u", u) & makenvp("b", b) & makenvp("faceAnim", faceAnim);
    });
    // Each end tag is followed by a newline, but the list's own start tag is not. A list writes
    // its count first, then one item tag per element.
    EXPECT_EQ(text, "<d>1.500000</d>\n<u>4000000000</u>\n<b>true</b>\n"
                    "<faceAnim><count>1</count>\n<item>ft</item>\n</faceAnim>\n");
}

TEST(StreamText, StoreAndCopyAcrossStreams)
{
    std::vector<int> a, b;
    // Both items name the key k1. Each still reads its own text, but only the first value, 5,
    // stays under the key.
    ReadText("<a><count>2</count><item store k1>5</item><item store k1>6</item></a>",
             [&](Stream& s) { s & makenvp("a", a); });
    EXPECT_EQ(a, (std::vector<int>{5, 6}));

    // A later stream sees the first value stored under the key; "copy" as the
    // first word still counts; a copy without noread reads over the copy.
    ReadText("<item copy k1 noread></item><copy x k1 noread></copy><item copy k1>9</item>", [&](Stream& s) {
        int copied = 0, viaCopyWord = 0, over = 0;
        s & makenvp("item", copied) & makenvp("copy", viaCopyWord) & makenvp("item", over);
        b = {copied, viaCopyWord, over};
    });
    EXPECT_EQ(b, (std::vector<int>{5, 5, 9}));

    // Keys are per type: the int key is not seen by a double.
    double d = 0;
    // Only the fact of quitting is checked here, not the wording.
    auto ev = testenv::ExpectQuit([&] { ReadText("<d copy k1 noread></d>", [&](Stream& s) { s & makenvp("d", d); }); });
    EXPECT_FALSE(ev.message.empty());
    auto never = testenv::ExpectQuit([&] {
        ReadText("<v><count>1</count><item copy nowhere noread></item></v>", [&](Stream& s) { s & makenvp("v", a); });
    });
    EXPECT_FALSE(never.message.empty());
    EXPECT_TRUE(a.empty());  // cleared, and the failed item not appended
}

TEST(StreamText, ContainerCountsAndNoreadItems)
{
    std::vector<int> v = {1, 2, 3};
    ReadText("<v><count>0</count></v>", [&](Stream& s) { s & makenvp("v", v); });
    EXPECT_TRUE(v.empty());

    // A noread item still takes a place in the list and gets a zero value, not the 4 read before
    // it.
    ReadText("<v><count>2</count><item>4</item><item noread></item></v>", [&](Stream& s) { s & makenvp("v", v); });
    EXPECT_EQ(v, (std::vector<int>{4, 0}));

    // With a count of 3 and two items, the third read meets the end tag of v where an item should
    // start. The two items already read stay in the vector.
    auto tooMany = testenv::ExpectQuit([&] {
        ReadText("<v><count>3</count><item>7</item><item>8</item></v>", [&](Stream& s) { s & makenvp("v", v); });
    });
    EXPECT_EQ(tooMany.message, "unexpected tag");
    EXPECT_EQ(v, (std::vector<int>{7, 8}));
    // With a count of 1, the reader expects the end tag of v after the first item and finds a
    // second item instead.
    auto tooFew = testenv::ExpectQuit([&] {
        ReadText("<v><count>1</count><item>7</item><item>8</item></v>", [&](Stream& s) { s & makenvp("v", v); });
    });
    EXPECT_EQ(tooFew.message, "tag mismatch");

    // The first entry for a repeated key wins: 30 stays and 31 is read but dropped, so a count of
    // 2 yields one entry.
    std::map<int, int> m;
    ReadText("<m><count>2</count><item><first>3</first><second>30</second></item>"
             "<item><first>3</first><second>31</second></item></m>",
             [&](Stream& s) { s & makenvp("m", m); });
    EXPECT_EQ(m, (std::map<int, int>{{3, 30}}));
}

// A file that can't be opened is not an error. Each read through the stream then leaves its
// variable as it was, and a vector is not even cleared.
TEST(StreamText, MissingFileKeepsDefaults)
{
    Stream s("no/such/file.qvd", StreamDirection::in, StreamFormat::text, nullptr);
    EXPECT_EQ(s.fp, nullptr);
    EXPECT_FALSE(s.ownsFileHandle);
    int alertTics = 35;
    std::vector<std::string> names = {"ft"};
    s & makenvp("alertTics", alertTics) & makenvp("names", names);
    EXPECT_EQ(alertTics, 35);
    EXPECT_EQ(names, (std::vector<std::string>{"ft"}));
}

TEST(StreamText, NamedFileRoundTrip)
{
    std::string path = testing::TempDir() + "vx_stream_round.qvd";
    std::map<int, std::vector<int>> m = {{9, {1}}, {-2, {2, 3}}};
    {
        // The block must end before the file is opened again: this stream owns its handle, and the
        // text is sure to be on disk only once that is closed.
        Stream out(path.c_str(), StreamDirection::out, StreamFormat::text, nullptr);
        ASSERT_NE(out.fp, nullptr);
        EXPECT_TRUE(out.ownsFileHandle);
        out & makenvp("m", m);
    }
    std::map<int, std::vector<int>> back;
    Stream in(path.c_str(), StreamDirection::in, StreamFormat::text, nullptr);
    in & makenvp("m", back);
    EXPECT_EQ(back, m);
}

TEST(StreamBinary, ByteLayoutAndSinkCalls)
{
    RecordingSink sink;
    short sh = -2;
    // Four different bytes, so the low-byte-first order shows in the output.
    int i = 0x01020304;
    unsigned int u = 0xA0B0C0D0u;
    unsigned char c = 200;
    bool b = true;
    double d = 1.0;
    std::string str = "hi";
    std::vector<int> v = {7, 8, 9};
    std::string bytes = Written(StreamFormat::binary, &sink, [&](Stream& s) {
        // Some values go in named and some bare; in binary both give the same bytes, since names
        // are not written.
        s & makenvp("sh", sh) & makenvp("i", i) & u & c & b & makenvp("d", d) & makenvp("str", str) & makenvp("v", v);
    });
    const unsigned char expected[] = {0xFE, 0xFF,                          // short
                                      0x04, 0x03, 0x02, 0x01,              // int
                                      0xD0, 0xC0, 0xB0, 0xA0,              // unsigned int
                                      200, 1,                              // byte, bool
                                      0, 0, 0, 0, 0, 0, 0xF0, 0x3F,        // double
                                      2, 0, 0, 0, 'h', 'i',                // string
                                      3, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0};
    // Asserted first so that memcmp can't run past a short result. The sizes add up as 2 + 4 + 4 +
    // 1 + 1 + 8 + 6 + 16 = 42.
    ASSERT_EQ(bytes.size(), sizeof expected);
    EXPECT_EQ(0, std::memcmp(bytes.data(), expected, sizeof expected));
    // One update per scalar, never for the string.
    std::vector<std::string> calls = {bytes.substr(0, 2),  bytes.substr(2, 4),  bytes.substr(6, 4),
                                      bytes.substr(10, 1), bytes.substr(11, 1), bytes.substr(12, 8),
                                      bytes.substr(26, 4), bytes.substr(30, 4), bytes.substr(34, 4),
                                      bytes.substr(38, 4)};
    // The offsets jump from 20 to 26 because the string's length is left out of the sum along with
    // its characters. The vector's count at 26 is included.
    EXPECT_EQ(sink.calls, calls);

    // The reader feeds the sink the same bytes in the same order.
    RecordingSink readSink;
    MemFile f(bytes);
    Stream in(f.fp, StreamDirection::in, StreamFormat::binary, &readSink);
    short sh2 = 0;
    int i2 = 0;
    unsigned int u2 = 0;
    unsigned char c2 = 0;
    bool b2 = false;
    double d2 = 0;
    std::string str2;
    std::vector<int> v2;
    in & sh2 & i2 & u2 & c2 & b2 & d2 & str2 & v2;
    EXPECT_EQ(readSink.calls, calls);
    EXPECT_EQ(sh2, sh);
    EXPECT_EQ(i2, i);
    EXPECT_EQ(u2, u);
    EXPECT_EQ(c2, c);
    EXPECT_EQ(b2, b);
    EXPECT_EQ(d2, d);
    EXPECT_EQ(str2, str);
    EXPECT_EQ(v2, v);
    EXPECT_FALSE(in.failed());
}

// Two bytes are there and an int needs four. The variable keeps its old value, and the sink is
// given that value's four bytes as if they had been read.
TEST(StreamBinary, ShortReadKeepsValueAndSumsIt)
{
    RecordingSink sink;
    MemFile f(std::string("\x01\x02", 2));
    Stream in(f.fp, StreamDirection::in, StreamFormat::binary, &sink);
    int x = 0x11223344;
    in & x;
    EXPECT_EQ(x, 0x11223344);
    ASSERT_EQ(sink.calls.size(), 1u);
    EXPECT_EQ(sink.calls[0], std::string("\x44\x33\x22\x11", 4));
}

TEST(StreamBinary, BoolByteOtherThanOneIsTrueAndSummedAsRead)
{
    RecordingSink sink;
    // The explicit length keeps the zero byte, at which the literal would otherwise end.
    MemFile f(std::string("\x02\x00", 2));
    Stream in(f.fp, StreamDirection::in, StreamFormat::binary, &sink);
    bool a = false, b = true;
    in & a & b;
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    // Read back through a byte: the bool holds a proper value, not the raw 2.
    unsigned char raw;
    std::memcpy(&raw, &a, 1);
    EXPECT_EQ(raw, 1);
    ASSERT_EQ(sink.calls.size(), 2u);
    EXPECT_EQ(sink.calls[0], std::string("\x02", 1));
}

// A claimed length must not be trusted for allocation or for looping: reading stops when the file
// does and keeps what arrived. The first literal is split before "abc" because those letters are
// hex digits and would join the \x7F escape.
TEST(StreamBinary, DamagedLengthsStopAtEndOfFile)
{
    // A string claiming two billion bytes, then a vector claiming four billion items.
    MemFile strFile(std::string("\xFF\xFF\xFF\x7F" "abc", 7));
    Stream s1(strFile.fp, StreamDirection::in, StreamFormat::binary, nullptr);
    std::string str;
    s1 & str;
    EXPECT_EQ(str, "abc");
    EXPECT_TRUE(s1.failed());

    MemFile vecFile(std::string("\xFF\xFF\xFF\xFF\x05\x00\x00\x00\x06\x00", 10));
    Stream s2(vecFile.fp, StreamDirection::in, StreamFormat::binary, nullptr);
    std::vector<int> v;
    s2 & v;
    ASSERT_GE(v.size(), 1u);
    // The data holds one whole int, 5, and half of another. Whether the half-read item is kept is
    // deliberately left open.
    EXPECT_LE(v.size(), 2u);
    EXPECT_EQ(v[0], 5);
    EXPECT_TRUE(s2.failed());

    // The length bytes F6 FF FF FF are -10 as a signed int. A negative length gives an empty
    // string, replacing the old one, and does not mark the stream as failed.
    MemFile negFile(std::string("\xF6\xFF\xFF\xFFxyz", 7));
    Stream s3(negFile.fp, StreamDirection::in, StreamFormat::binary, nullptr);
    str = "old";
    s3 & str;
    EXPECT_EQ(str, "");
    EXPECT_FALSE(s3.failed());
}

TEST(StreamBinary, MapRoundTripInKeyOrderThroughFileCrc)
{
    std::map<int, std::string> m;
    // Inserted out of order; the file has them as -1, 2, 5. The empty string checks an entry that
    // is a length and nothing more.
    m[5] = "five";
    m[-1] = "minus";
    m[2] = "";
    FileCrc::Obj writeSum(100);
    std::string bytes = Written(StreamFormat::binary, &writeSum, [&](Stream& s) { s & makenvp("m", m); });
    // count, then per entry its key and the string; only the ints are summed.
    ASSERT_EQ(bytes.size(), 4u + 3 * 8 + 5 + 4);
    EXPECT_EQ(std::memcmp(bytes.data() + 4, "\xFF\xFF\xFF\xFF\x05\x00\x00\x00minus", 13), 0);
    // Start value 100, count 3, then the keys -1, 2 and 5, of which -1 adds 0: 110 in all. String
    // lengths add nothing.
    EXPECT_EQ(writeSum.cur(), 100 + 3 + 0 + 2 + 5);

    FileCrc::Obj readSum(100);
    MemFile f(bytes);
    Stream in(f.fp, StreamDirection::in, StreamFormat::binary, &readSum);
    // The stale entry must be gone afterwards, so reading replaces a map instead of merging into
    // it.
    std::map<int, std::string> back = {{42, "stale"}};
    in & back;
    EXPECT_EQ(back, m);
    EXPECT_EQ(readSum.cur(), writeSum.cur());
}

TEST(StreamBinary, EnumTravelsAsIntWithoutRangeCheck)
{
    enum Mode : int { a, b };
    // Neither a nor b. The fixed underlying type int makes this cast well defined.
    Mode mode = static_cast<Mode>(7);
    std::string bytes = Written(StreamFormat::binary, nullptr, [&](Stream& s) { serializeEnum(s, mode); });
    EXPECT_EQ(bytes, std::string("\x07\x00\x00\x00", 4));
    Mode back = a;
    MemFile f(bytes);
    Stream in(f.fp, StreamDirection::in, StreamFormat::binary, nullptr);
    serializeEnum(in, back);
    EXPECT_EQ(static_cast<int>(back), 7);
}

TEST(StreamRecords, RoundTripsAndWholeValueCopies)
{
    std::vector<lamps::Lamp> lamps(2);
    // 2.5 and 0.25 are exact in six decimals, so the text pass loses nothing and can be compared
    // with plain equality.
    lamps[0] = {1, 2.5, "torch", 0};
    lamps[1] = {2, 0.25, "", 0};
    for (StreamFormat::e format : {StreamFormat::binary, StreamFormat::text}) {
        std::string bytes = Written(format, nullptr, [&](Stream& s) { s & makenvp("lamps", lamps); });
        // Starts longer than the stored list, to show that reading shrinks it to two.
        std::vector<lamps::Lamp> back(5);
        MemFile f(bytes);
        Stream in(f.fp, StreamDirection::in, format, nullptr);
        in & makenvp("lamps", back);
        ASSERT_EQ(back.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(back[i].id, lamps[i].id);
            EXPECT_EQ(back[i].power, lamps[i].power);
            EXPECT_EQ(back[i].name, lamps[i].name);
        }
    }

    // A stored record is copied whole, unlisted members too; a member's own
    // noread keeps the copied value, the others are read over it.
    lamps::Lamp stored;
    // Set before the read, which never touches it, so it can reach a copy only if the whole object
    // is stored.
    stored.hidden = 99;
    ReadText("<lamp store lampA><id>7</id><power>3</power><name>red</name></lamp>", [&](Stream& s) {
        s & makenvp("lamp", stored);
    });
    lamps::Lamp stored2;
    stored2.hidden = 99;
    // Inserting the same key again leaves the first.
    ReadText("<lamp store lampA><id>8</id><power>0</power><name>x</name></lamp>", [&](Stream& s) {
        s & makenvp("lamp", stored2);
    });
    lamps::Lamp copied;
    // The copy first brings in id 7, power 3, name "red" and hidden 99. Then 5 is read over the
    // power, while the two noread members keep 7 and "red".
    ReadText("<lamp copy lampA><id noread></id><power>5</power><name noread></name></lamp>", [&](Stream& s) {
        s & makenvp("lamp", copied);
    });
    EXPECT_EQ(copied.id, 7);
    EXPECT_EQ(copied.power, 5);
    EXPECT_EQ(copied.name, "red");
    EXPECT_EQ(copied.hidden, 99);
}

// A point has no count tag, its size being fixed by the type. A fourth item therefore stands where
// the end tag is due, and a missing third is reported as an unexpected tag.
TEST(StreamGeometry, PointsNeedExactlyTheirItems)
{
    Point3f p;
    ReadText("<p><item>1</item><item>2.5</item><item>-3</item></p>", [&](Stream& s) { s & makenvp("p", p); });
    EXPECT_EQ(p.v[0], 1);
    EXPECT_EQ(p.v[1], 2.5);
    EXPECT_EQ(p.v[2], -3);
    auto four = testenv::ExpectQuit([&] {
        ReadText("<p><item>1</item><item>2</item><item>3</item><item>4</item></p>", [&](Stream& s) { s & makenvp("p", p); });
    });
    EXPECT_EQ(four.message, "tag mismatch");
    auto two = testenv::ExpectQuit(
        [&] { ReadText("<p><item>1</item><item>2</item></p>", [&](Stream& s) { s & makenvp("p", p); }); });
    EXPECT_EQ(two.message, "unexpected tag");

    PointPair3f pair;
    pair.p[0] = p;
    pair.p[1].v[2] = 9;
    std::string text = Written(StreamFormat::text, nullptr, [&](Stream& s) { s & makenvp("seg", pair); });
    PointPair3f back;
    ReadText(text, [&](Stream& s) { s & makenvp("seg", back); });
    // Compared with `pair` and not with literals, since p has been through two failed reads by
    // now.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(back.p[i].v[j], pair.p[i].v[j]);
}

TEST(StreamGeometry, TransformTravelsWholeAndUnchecked)
{
    Xform x = xform_translate(vec4f(1, 2, 3, 0)) * xform_rot(30, 2);
    x.invMat.at(0, 1) = 42;  // no longer the inverse: still read as stored
    RecordingSink sink;
    std::string bytes = Written(StreamFormat::binary, &sink, [&](Stream& s) { s & makenvp("xform", x); });
    // Two matrices of 16 doubles at 8 bytes each make 256 bytes, with one sink update per double,
    // 32 in all.
    EXPECT_EQ(bytes.size(), 256u);
    EXPECT_EQ(sink.calls.size(), 32u);
    // A different rotation, so both matrices have to be overwritten for the comparison to hold.
    Xform back = xform_rot(90, 0);
    MemFile f(bytes);
    Stream in(f.fp, StreamDirection::in, StreamFormat::binary, nullptr);
    in & back;
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(back.mat.v[i], x.mat.v[i]);
        EXPECT_EQ(back.invMat.v[i], x.invMat.v[i]);
    }

    Point<int, 3> ip;
    ip.v[0] = -7;
    std::string pointBytes = Written(StreamFormat::binary, nullptr, [&](Stream& s) { s & ip; });
    // Three ints of 4 bytes and no count in front, unlike a vector.
    EXPECT_EQ(pointBytes.size(), 12u);
}

TEST(StreamFormats, PermittedSetsAndStartTagWords)
{
    EXPECT_TRUE(StreamFormat::allPermitted.enabled(StreamFormat::text));
    EXPECT_TRUE(StreamFormat::allPermitted.enabled(StreamFormat::binary));
    EXPECT_FALSE(StreamFormat::binaryPermitted.enabled(StreamFormat::text));
    EXPECT_FALSE(StreamFormat::textPermitted.enabled(StreamFormat::binary));

    int x = 3;
    std::string text = Written(StreamFormat::text, nullptr, [&](Stream& s) {
        // A value whose permitted set lacks the stream's format is skipped entirely, tag included,
        // so "bin" leaves no trace in the text.
        s & StreamNvp<int>("bin", x, StreamFormat::binaryPermitted) & StreamNvp<int>("txt", x, StreamFormat::textPermitted);
    });
    EXPECT_EQ(text, "<txt>3</txt>\n");

    // Words are split at runs of spaces and tabs, and four are kept: tag, store or copy, key,
    // noread. The fifth is dropped, so findArg can't see it.
    StreamStartTag::Info info("  item   store\tkey  noread fifth ");
    EXPECT_EQ(info.getTag(), "item");
    EXPECT_EQ(info.getStoreName(), "key");
    EXPECT_TRUE(info.store());
    EXPECT_TRUE(info.noread());
    EXPECT_FALSE(info.findArg("fifth"));
    EXPECT_EQ(info.w[3], "noread");
}

} // namespace
