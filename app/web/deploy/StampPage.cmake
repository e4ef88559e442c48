# Names the service worker's cache for the page's files: `cmake -DPAGE_DIR=DIR -P StampPage.cmake`.
# The name is "letterloft-" and the first 12 hex digits of a hash over every file the worker keeps,
# so a new build drops the old offline copy and an unchanged one keeps it. Fails, naming the file,
# when the worker lists a file the page lacks (its install would fail, and with it offline play) or
# the page holds a file the worker would not keep (it would be missing offline).
cmake_minimum_required(VERSION 3.25)

set(worker ${PAGE_DIR}/sw.js)
file(READ ${worker} text)
if(NOT text MATCHES "const FILES = \\[([^]]*)\\]")
  message(FATAL_ERROR "${worker}: no `const FILES = [...]` list of the files to keep")
endif()
string(REGEX MATCHALL "'[^']*'" listed "${CMAKE_MATCH_1}")
list(TRANSFORM listed REPLACE "'" "")
list(REMOVE_ITEM listed "./")

set(digests "")
foreach(name IN LISTS listed)
  if(NOT EXISTS ${PAGE_DIR}/${name})
    message(FATAL_ERROR "${worker}: FILES lists '${name}', which the page does not have")
  endif()
  file(SHA256 ${PAGE_DIR}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
endforeach()
file(GLOB present RELATIVE ${PAGE_DIR} ${PAGE_DIR}/*)
foreach(name IN LISTS present)
  # Each language's baked content is kept as the page fetches it (the worker's PACK), not at install.
  if(name MATCHES "^content(-[a-z][a-z])?\\.bin$")
    file(SHA256 ${PAGE_DIR}/${name} digest)
    string(APPEND digests "${name} ${digest}\n")
    continue()
  endif()
  if(NOT name STREQUAL "sw.js" AND NOT name IN_LIST listed)
    message(FATAL_ERROR "${worker}: the page has '${name}', which FILES does not list, so it would be missing offline")
  endif()
endforeach()

string(SHA256 hash "${digests}")
string(SUBSTRING ${hash} 0 12 hash)
string(REPLACE "letterloft-BUILD" "letterloft-${hash}" stamped "${text}")
if(stamped STREQUAL text)
  message(FATAL_ERROR "${worker}: no 'letterloft-BUILD' cache name to stamp")
endif()
file(WRITE ${worker} "${stamped}")
