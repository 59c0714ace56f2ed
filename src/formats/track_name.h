// Track names: what an input is called in the outputs that name their tracks, taken from
// its path: the file name without directory and without its extension. Also the parts of
// a file name that the output format and the -d output names are taken from.
//
// The rules, shared by every caller:
//  - The file name is the path's last component; separators at the end are passed over,
//    as basename does ("a/b/" gives "b"); a path of separators only, or an empty one,
//    gives an empty name.
//  - The extension is the file name's part from its last '.', unless that dot is its first
//    or its last byte: "trip.tar.trb" has ".trb" (name "trip.tar", so that -d writes
//    "trip.tar.asc"), ".hidden" and "trip." have none and are names as they stand.
//  - "-" (standard input) is named "stdin".
//  - Separators: '/' everywhere; '\' and a drive prefix such as "C:" only in the Windows
//    style. On POSIX systems a backslash is an ordinary byte of a file name, so treating
//    it as a separator there would misname such files.
#ifndef TRB2ASC_FORMATS_TRACK_NAME_H_
#define TRB2ASC_FORMATS_TRACK_NAME_H_

#include "formats/text_view.h"

namespace trb2asc {

enum class PathStyle { kPosix, kWindows };

#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::kWindows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::kPosix;
#endif

// True when path stands for a standard stream rather than a file: exactly "-" (standard
// input as a FILE, standard output as -o's OUTPUT). "./-" names a file called "-". The one
// place this meaning is decided.
bool namesStandardStream(const char* path);

// The last component of path (a zero-terminated string), as a view into it.
TextView fileNameOf(const char* path, PathStyle style);

// The extension of fileName, its dot included, as a view into it; empty (length 0,
// pointing at fileName's end) when it has none.
TextView extensionOf(TextView fileName);

// The input's name: the file name less its extension, a view into path; for "-" the
// static text "stdin".
TextView trackNameOf(const char* path, PathStyle style);

}  // namespace trb2asc

#endif  // TRB2ASC_FORMATS_TRACK_NAME_H_
