# One library per source folder, as engine/ and game/ are built: a folder's sources see only the
# headers of the folders it names (through include/<folder>/<top>/<folder>, a link to the folder), so
# an include that points up the layers does not compile; and a folder builds only on folders declared
# before it, so the folders cannot form a cycle.
#
#   letterloft_layered_folder(<top> <name> [EXCLUDE regex] [DEPENDS folder...] [LIBS lib...]
#                             [PRIVATE_LIBS lib...])
#
# makes letterloft_<top>_<name> from <top>/<name>/*.cpp (a folder of headers only makes an interface
# library). DEPENDS names folders of the same top; LIBS are seen by the folder's users, PRIVATE_LIBS
# by its own sources only; EXCLUDE is a pattern of sources this build leaves out. The target is added
# to the caller's LETTERLOFT_<TOP>_FOLDERS.
function(letterloft_layered_folder top name)
  cmake_parse_arguments(FOLDER "" "EXCLUDE" "DEPENDS;LIBS;PRIVATE_LIBS" ${ARGN})
  set(target letterloft_${top}_${name})
  set(stage ${CMAKE_CURRENT_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${stage}/${top})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${name} ${stage}/${top}/${name} SYMBOLIC)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(FOLDER_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${FOLDER_EXCLUDE}")
  endif()
  set(deps)
  foreach(dep IN LISTS FOLDER_DEPENDS)
    if(NOT TARGET letterloft_${top}_${dep})
      message(FATAL_ERROR "${top}/${name} builds on ${top}/${dep}, which is not declared below it")
    endif()
    list(APPEND deps letterloft_${top}_${dep})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${stage})
    target_link_libraries(${target} PUBLIC ${deps} ${FOLDER_LIBS} PRIVATE ${FOLDER_PRIVATE_LIBS} letterloft_warnings)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${stage})
    target_link_libraries(${target} INTERFACE ${deps} ${FOLDER_LIBS})
  endif()
  string(TOUPPER ${top} upper)
  set(LETTERLOFT_${upper}_FOLDERS ${LETTERLOFT_${upper}_FOLDERS} ${target} PARENT_SCOPE)
endfunction()
