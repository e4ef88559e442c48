// The page's float sine and cosine. The C library's reduce any float exactly, which takes a table of
// 2/pi to some 1,200 bits and the code that walks it (about 3 KB of the module, gzipped). The game's
// angles, phases and times stay far below a million, where a two-part pi/2 in double still reduces
// exactly, and there these agree with the library's to a float's last bit.
#pragma once

namespace app {

float PageSin(float x);
float PageCos(float x);

}  // namespace app
