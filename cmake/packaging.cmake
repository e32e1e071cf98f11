# Installs the program as a desktop program and builds a Debian package of it
# (cpack -G DEB in the build folder). The program keeps its folder layout:
# executables, Ayarlar/, Rapor/ and hata.wav together under lib/kovisa-nolvar;
# small launchers in bin start it from there.
# Installing needs only what is shipped, not the tests: build the targets the
# package holds first (KovisaNolvar nolvar-setup nolvar_icons), see README.md.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(NOLVAR_PKG_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(NOLVAR_LIB_DEST lib/kovisa-nolvar)

install(TARGETS KovisaNolvar nolvar-setup RUNTIME DESTINATION ${NOLVAR_LIB_DEST})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/installation/ DESTINATION ${NOLVAR_LIB_DEST})
install(PROGRAMS ${NOLVAR_PKG_DIR}/kovisa-nolvar ${NOLVAR_PKG_DIR}/nolvar-setup
        DESTINATION bin)
install(FILES ${NOLVAR_PKG_DIR}/kovisa-nolvar.desktop DESTINATION share/applications)
install(FILES ${NOLVAR_PKG_DIR}/kovisa-nolvar.svg
        DESTINATION share/icons/hicolor/scalable/apps)

# The PNG icons are drawn from the SVG at build time.
set(NOLVAR_ICON_SIZES 16 22 24 32 48 64 128 256)
find_program(NOLVAR_RSVG rsvg-convert)
if(NOLVAR_RSVG)
  set(icons)
  foreach(size ${NOLVAR_ICON_SIZES})
    set(dir ${CMAKE_BINARY_DIR}/icons/${size}x${size})
    set(png ${dir}/kovisa-nolvar.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${NOLVAR_RSVG} -w ${size} -h ${size} -o ${png} ${NOLVAR_PKG_DIR}/kovisa-nolvar.svg
      DEPENDS ${NOLVAR_PKG_DIR}/kovisa-nolvar.svg
      VERBATIM)
    install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
    list(APPEND icons ${png})
  endforeach()
  add_custom_target(nolvar_icons ALL DEPENDS ${icons})
else()
  message(WARNING "rsvg-convert not found (librsvg2-bin): the package gets the SVG icon only")
endif()

set(CPACK_PACKAGE_NAME kovisa-nolvar)
set(CPACK_PACKAGE_VENDOR "Kovisa")
set(CPACK_PACKAGE_CONTACT "Kovisa Nolvar <destek@kovisa.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Point of sale and stock keeping for a shop (Turkish)")
set(CPACK_PACKAGE_DESCRIPTION
    "A point-of-sale and stock-keeping program for a small shop, with a Turkish user\
 interface: barcode and scale barcode sales, products, stock and reports, on\
 Firebird databases (embedded or on a server).")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The build keeps debug information; the shop's package does not need it.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# shlibdeps adds the linked libraries (Qt, libfbclient2, ...). Loaded at run
# time, so it cannot see them: the embedded database engine, the fonts the
# receipts and reports are laid out with, and Qt's Turkish texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "firebird3.0-server-core, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-dejavu-extra, qt6-translations-l10n, firebird3.0-utils")
include(CPack)
