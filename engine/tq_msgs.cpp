#include "engine/tq_msgs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/tq_quit.h"

const char* msgs[MSG_LAST];

namespace {

constexpr int kMaxText = 127;

// The next line of at most kMaxText characters, its line end kept when it
// fits; the rest of a longer line is skipped, so the lines after it keep
// their numbers. False at the end of the file.
bool ReadLine(FILE* file, char (&text)[kMaxText + 1])
{
    int length = 0;
    int c;
    while ((c = std::getc(file)) != EOF) {
        if (length < kMaxText)
            text[length++] = char(c);
        if (c == '\n')
            break;
    }
    text[length] = '\0';
    return length > 0 || c != EOF;
}

void Store(int number, const char* text)
{
    std::free(const_cast<char*>(msgs[number]));
    char* copy = strdup(text);
    CHECKMALLOCRESULT(copy);
    msgs[number] = copy;
}

} // namespace

void LoadMessages()
{
    FILE* file = std::fopen("msgs.qvd", "r");
    if (!file)
        return;
    for (int number = 0; number < MSG_LAST; ++number) {
        char text[kMaxText + 1];
        if (ReadLine(file, text)) {
            if (char* cr = std::strrchr(text, '\r'))
                *cr = '\0';
            Store(number, text);
        } else {
            char missing[32];
            std::snprintf(missing, sizeof missing, "message %d undefined!\n", number);
            Store(number, missing);
        }
    }
    std::fclose(file);
}
