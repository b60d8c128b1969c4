// Formatted-string helpers and the fixed-size string record.
#pragma once

// One short string: at most 127 characters and the terminating NUL.
typedef char vxlib_String_t[128];

struct vxlib_Str_s {
    vxlib_String_t v;
};
typedef vxlib_Str_s vxlib_Str_t;
