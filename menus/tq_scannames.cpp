// The key names of the binding editor, by key code.
#include <array>

#include "menus/tq_menu.h"

namespace {

struct NamedKey {
    int code;
    const char* name;
};

// Each code is used as an index into the 323-entry table, so a new key needs a code from 0 to 322.
constexpr NamedKey namedKeys[] = {
    {8, "BkSp"},     {9, "Tab"},     {13, "Return"},  {19, "Pause"},  {27, "Esc"},    {32, "Space"},
    {271, "Enter"},  {273, "Up"},    {274, "Down"},   {275, "Right"}, {276, "Left"},  {277, "Ins"},
    {278, "Home"},   {279, "End"},   {280, "PgUp"},   {281, "PgDn"},  {282, "F1"},    {283, "F2"},
    {284, "F3"},     {285, "F4"},    {286, "F5"},     {287, "F6"},    {288, "F7"},    {289, "F8"},
    {290, "F9"},     {291, "F10"},   {292, "F11"},    {293, "F12"},   {300, "NumLk"}, {301, "CapsLk"},
    {302, "ScrlLk"}, {303, "RShft"}, {304, "Shift"},  {305, "RCtrl"}, {306, "Ctrl"},  {307, "RAlt"},
    {308, "Alt"},    {316, "PrtSc"},
};

// One-character names for the printable codes.
struct CharNames {
    // One character and its terminating zero for each code.
    char text[128][2];
};

constexpr CharNames MakeCharNames()
{
    // The empty braces zero the array, which supplies the terminator after each character.
    CharNames names{};
    for (int c = 0; c < 128; ++c)
        names.text[c][0] = static_cast<char>(c);
    return names;
}

// Needs static storage, because ScanNames keeps pointers into it.
constexpr CharNames charNames = MakeCharNames();

constexpr std::array<const char*, 323> MakeScanNames()
{
    std::array<const char*, 323> names{};
    // Filling the table first means that no entry is left null, so codes without a name read as
    // "?".
    for (const char*& n : names)
        n = "?";
    // Printable codes name themselves, except the percent sign.
    for (int c = 33; c <= 126; ++c)
        if (c != 37)
            names[c] = charNames.text[c];
    for (const NamedKey& k : namedKeys)
        names[k.code] = k.name;
    return names;
}

} // namespace

constexpr std::array<const char*, 323> ScanNames = MakeScanNames();

// Codes outside the table, such as -1 or 323, also give "?", so the result is never null.
const char* IN_GetScanName(int scan)
{
    return scan >= 0 && scan < static_cast<int>(ScanNames.size()) ? ScanNames[scan] : "?";
}
