// The page's module takes its float sine and cosine from app/web/PageTrig in place of the C
// library's: defined here, the library's are never linked in.
#include "app/web/PageTrig.h"

extern "C" {

float sinf(float x) { return app::PageSin(x); }
float cosf(float x) { return app::PageCos(x); }

void sincosf(float x, float* s, float* c) {
    *s = app::PageSin(x);
    *c = app::PageCos(x);
}

float tanf(float x) { return app::PageSin(x) / app::PageCos(x); }

}  // extern "C"
