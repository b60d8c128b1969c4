#include "engine/tq_filecheck.h"

#include "engine/tq_quit.h"
// Generated at build time from the files in data/.
#include "tq_filesums.h"

void FileCheck::process(const char* path, int32_t expected)
{
    if (fileSum(path) != expected)
        Quit("Game file %s has unexpected checksum!\n", path);
}

void FileCheck::run()
{
    process("arrow.qvd", filesums::arrow);
    process("lights.qvd", filesums::lights);
    process("msgs.qvd", filesums::msgs);
}
