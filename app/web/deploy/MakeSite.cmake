# Writes the folder a static host serves: `cmake -DPAGE_DIR=DIR -DDIST_DIR=DIR -DREADME=FILE
# -DBROTLI=EXE -DGZIP=EXE -P MakeSite.cmake`. The built page, a .br and a .gz copy beside each file
# that compresses (PNG, WOFF2 and the PNGs of the ICO are compressed already and go as they are), and the README of the
# headers the host must send.
cmake_minimum_required(VERSION 3.25)

file(READ ${PAGE_DIR}/sw.js worker)
if(worker MATCHES "letterloft-BUILD")
  message(FATAL_ERROR "${PAGE_DIR}/sw.js: its cache name was never stamped")
endif()

file(REMOVE_RECURSE ${DIST_DIR})
file(MAKE_DIRECTORY ${DIST_DIR})
file(GLOB files RELATIVE ${PAGE_DIR} ${PAGE_DIR}/*)
foreach(name IN LISTS files)
  file(COPY_FILE ${PAGE_DIR}/${name} ${DIST_DIR}/${name})
  if(name MATCHES "\\.(png|woff2|ico)$")
    continue()
  endif()
  # Most compression each can give: the files are compressed once per build and sent many times.
  # gzip -n leaves the name and time out, so an unchanged file compresses to the same bytes.
  execute_process(COMMAND ${BROTLI} --best --force --output=${DIST_DIR}/${name}.br ${DIST_DIR}/${name} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "brotli could not compress ${DIST_DIR}/${name}")
  endif()
  execute_process(COMMAND ${GZIP} -9 -n -c ${DIST_DIR}/${name} OUTPUT_FILE ${DIST_DIR}/${name}.gz RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${DIST_DIR}/${name}")
  endif()
endforeach()
file(COPY_FILE ${README} ${DIST_DIR}/README.md)
