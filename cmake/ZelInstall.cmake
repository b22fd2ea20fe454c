# Installation the freedesktop way, and a Debian package (cpack -G DEB).
#   bin/zel, bin/zel-tool
#   share/applications/cz.korvo.zel.desktop       the menu entry; opens .zel files
#   share/mime/packages/cz.korvo.zel.xml          the .zel model type (application/x-zel)
#   share/icons/hicolor/<size>/apps/cz.korvo.zel  the icon: SVG, and PNGs when rsvg-convert is there
#   share/metainfo/cz.korvo.zel.metainfo.xml      AppStream description for software centres
#   <sysconfdir>/zel.def                          defaults for every user (commented out)
include(GNUInstallDirs)

install(TARGETS zel zel-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(ZEL_DIST ${CMAKE_CURRENT_SOURCE_DIR}/dist)
install(FILES ${ZEL_DIST}/cz.korvo.zel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZEL_DIST}/cz.korvo.zel.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME cz.korvo.zel.xml)
install(FILES ${ZEL_DIST}/cz.korvo.zel.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/res/aaaaaa.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME cz.korvo.zel.svg)

find_program(RSVG_CONVERT_EXECUTABLE rsvg-convert)
if(RSVG_CONVERT_EXECUTABLE)
    set(icon_pngs "")
    foreach(side 16 24 32 48 64 128 256)
        set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${side}x${side}/cz.korvo.zel.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${side}x${side}
            COMMAND ${RSVG_CONVERT_EXECUTABLE} -w ${side} -h ${side} -o ${png} ${CMAKE_CURRENT_SOURCE_DIR}/res/aaaaaa.svg
            DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/res/aaaaaa.svg VERBATIM)
        list(APPEND icon_pngs ${png})
        install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps)
    endforeach()
    add_custom_target(zel_icons ALL DEPENDS ${icon_pngs})
else()
    message(STATUS "rsvg-convert not found: only the scalable icon is installed")
endif()

# The defaults file goes where the installed program looks for it: the system configuration folder
# (/etc for a program installed under /usr). A zel.def beside the executable still wins.
install(FILES ${ZEL_DIST}/zel.def DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR})
set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/src/zel/shell/gui/app.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS ZEL_SYSCONFDIR="${CMAKE_INSTALL_FULL_SYSCONFDIR}")

set(CPACK_PACKAGE_NAME zel)
set(CPACK_PACKAGE_VENDOR korvo)
set(CPACK_PACKAGE_CONTACT "korvo <zel@korvo.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vibration analysis: 3D wireframe models and their deflection shapes")
set(CPACK_PACKAGE_DESCRIPTION "ZEL builds 3D wireframe models of machines and structures, takes in measured\n deflection shapes and animates them, with GIF and PNG output.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The runtime libraries are found by dpkg-shlibdeps from the executables.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
# The absolute destination of zel.def lands in the package's /etc, marked as a configuration file.
set(CPACK_SET_DESTDIR ON)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/debian/conffiles "${CMAKE_INSTALL_FULL_SYSCONFDIR}/zel.def\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_BINARY_DIR}/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
