# Settings of the web build, included from the top CMakeLists.txt under Emscripten.
#
# LETTERLOFT_WASM_TAIL_CALLS: routines hand over to each other through wasm tail calls (-mtail-call).
# Off by default, as phone browsers of a few years ago lack them; the routine awaiters then resume
# the other routine themselves (LETTERLOFT_NO_SYMMETRIC_TRANSFER).
option(LETTERLOFT_WASM_TAIL_CALLS "Use wasm tail calls for the routines' hand-over" OFF)

# No wasm exceptions (about 16 KB gzipped): the page reads content the native build has checked,
# so nothing it runs reports a fault by throwing.
# No RTTI either (about 5 KB gzipped): components are found by their classes' own keys
# (LETTERLOFT_COMPONENT_TYPE in engine/core/Component.h), and a lookup of a class without one is a
# compile error here.
add_compile_options(-fno-rtti)
# And no exception objects: the library's throws become plain aborts (the desktop's save file
# writer alone catches, and app/web/CMakeLists.txt gives it back its try).
add_compile_options(-fno-exceptions)
# libc++ of this toolchain keeps coroutines under <experimental/coroutine> and warns that it does.
target_compile_options(letterloft_warnings INTERFACE -Wno-deprecated-experimental-coroutine)
if(LETTERLOFT_WASM_TAIL_CALLS)
  add_compile_options(-mtail-call)
  add_link_options(-mtail-call)
else()
  add_compile_definitions(LETTERLOFT_NO_SYMMETRIC_TRANSFER=1)
endif()
if(CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
  add_compile_options(-flto)
  add_link_options(-flto)
endif()
