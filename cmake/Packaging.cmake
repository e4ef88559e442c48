# The Debian package (scripts/package): `cpack -G DEB` in a build configured with
# CMAKE_INSTALL_PREFIX=/usr and LETTERLOFT_SOURCE_FALLBACKS=OFF. Besides the program and its content
# (app/CMakeLists.txt) it installs the menu entry and the icon in the hicolor theme's sizes.
include(GNUInstallDirs)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/letterloft.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
file(GLOB LETTERLOFT_ICON_SIZES RELATIVE ${PROJECT_SOURCE_DIR}/packaging/icons CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/icons/*)
foreach(size IN LISTS LETTERLOFT_ICON_SIZES)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/${size}/letterloft.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/letterloft.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME letterloft)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "word-swap puzzle game with rooms to decorate")
set(CPACK_PACKAGE_DESCRIPTION "Swap the letter cards of each row and column until it spells its word; the coins
a solved level pays buy the parts of a room, room by room. Plays in a window with sound, or
headless for scripted runs.")
set(CPACK_PACKAGE_CONTACT "Letterloft developers <letterloft@localhost>")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps, which reads the program; the fonts it opens by path at run
# time (app/render/FontLocator) are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-color-emoji")
include(CPack)
