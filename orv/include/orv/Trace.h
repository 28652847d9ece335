#pragma once

namespace Orv {

// Notable points of the library and the program call this with a printf-style format; it produces no
// output and writes no log file, so calls cost nothing and never fail.
template <class... Args>
inline void M_Trace(const wchar_t* /*format*/, const Args&... /*args*/) {}

}  // namespace Orv
