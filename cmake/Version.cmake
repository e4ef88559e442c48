# The one version number of every program: project(... VERSION) in the top CMakeLists.txt, written
# into a generated header of one line that `--version` prints from (#include "Version.h").
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/Version.h
     CONTENT "#define LETTERLOFT_VERSION \"${PROJECT_VERSION}\"\n")
add_library(letterloft_version INTERFACE)
target_include_directories(letterloft_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
