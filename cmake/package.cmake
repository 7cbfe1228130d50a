# The Debian package: `cpack -G DEB` in a build folder (scripts/package for the optimised one)
# makes package/nuvro_<version>_<arch>.deb there. The client, its core, its updater and the
# country database keep the build's tree below /usr/lib/nuvro; /usr/bin/nuvro starts the client.
# The user's files never live there: they are in ~/.config/nuvro.
set(NUVRO_PACKAGE_ID app.nuvro.Nuvro)
set(NUVRO_PACKAGE_LIB lib/nuvro)
set(NUVRO_PACKAGE_CONFIG ${NUVRO_PACKAGE_LIB}/data/app/assets/.config/nuvro)
set(NUVRO_PACKAGE_CORE /usr/${NUVRO_PACKAGE_CONFIG}/nuvro-core-linux-amd64)
set(NUVRO_PACKAGING ${PROJECT_SOURCE_DIR}/packaging/linux)
set(NUVRO_PACKAGE_STAGE ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS nuvro RUNTIME DESTINATION ${NUVRO_PACKAGE_LIB})
install(TARGETS nuvro_core RUNTIME DESTINATION ${NUVRO_PACKAGE_CONFIG})
if(TARGET nuvro_updater)
    install(TARGETS nuvro_updater RUNTIME DESTINATION ${NUVRO_PACKAGE_LIB}/update)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/resources/assets/GeoIP2-Country.mmdb
        DESTINATION ${NUVRO_PACKAGE_LIB}/data/app/assets)

# /usr/bin/nuvro, relative so that an unpacked tree starts its own client.
file(MAKE_DIRECTORY ${NUVRO_PACKAGE_STAGE})
file(CREATE_LINK ../${NUVRO_PACKAGE_LIB}/nuvro ${NUVRO_PACKAGE_STAGE}/nuvro SYMBOLIC)
install(FILES ${NUVRO_PACKAGE_STAGE}/nuvro DESTINATION bin)

install(FILES ${NUVRO_PACKAGING}/${NUVRO_PACKAGE_ID}.desktop DESTINATION share/applications)
configure_file(${NUVRO_PACKAGING}/${NUVRO_PACKAGE_ID}.metainfo.xml.in
               ${NUVRO_PACKAGE_STAGE}/${NUVRO_PACKAGE_ID}.metainfo.xml @ONLY)
install(FILES ${NUVRO_PACKAGE_STAGE}/${NUVRO_PACKAGE_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size 16 24 32 48 64 128 256)
    install(FILES ${NUVRO_PACKAGING}/icons/${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps
            RENAME ${NUVRO_PACKAGE_ID}.png)
endforeach()

# Documentation as Debian wants it: the copyright, and the changelog and manual page compressed
# with gzip -9n (no name or time stamp in them).
configure_file(${NUVRO_PACKAGING}/changelog.in ${NUVRO_PACKAGE_STAGE}/changelog @ONLY)
configure_file(${NUVRO_PACKAGING}/nuvro.1.in ${NUVRO_PACKAGE_STAGE}/nuvro.1 @ONLY)
foreach(document changelog nuvro.1)
    execute_process(COMMAND gzip -9nkf ${NUVRO_PACKAGE_STAGE}/${document}
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(FILES ${NUVRO_PACKAGING}/copyright ${NUVRO_PACKAGE_STAGE}/changelog.gz
        DESTINATION share/doc/nuvro)
install(FILES ${NUVRO_PACKAGE_STAGE}/nuvro.1.gz DESTINATION share/man/man1)

configure_file(${NUVRO_PACKAGING}/postinst.in ${NUVRO_PACKAGE_STAGE}/postinst @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE NUVRO_PACKAGE_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE arch_result)
if(NOT arch_result EQUAL 0)
    set(NUVRO_PACKAGE_ARCH amd64)
endif()
set(NUVRO_PACKAGE_FILE nuvro_${NUVRO_VERSION_NAME}_${NUVRO_PACKAGE_ARCH}.deb)
set(NUVRO_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)

# CPack takes the binaries as built (scripts/package builds first): making the package does not
# run the build again, which would touch the build tree that tests are reading meanwhile.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nuvro)
set(CPACK_PACKAGE_VERSION ${NUVRO_VERSION_NAME})
set(CPACK_PACKAGE_VENDOR Nuvro)
set(CPACK_PACKAGE_CONTACT "Nuvro <support@nuvro.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client of the Nuvro VPN service")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Nuvro connects this computer to the Nuvro VPN service. Sign in with a service\n"
    "account, pick a location or leave the choice to the service, and connect with\n"
    "one button, either as the desktop's system proxy or through a network adapter\n"
    "of its own.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_OUTPUT_FILE_PREFIX ${NUVRO_PACKAGE_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME ${NUVRO_PACKAGE_FILE})
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${NUVRO_PACKAGE_ARCH})
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.nuvro.app)
# The libraries come from dpkg-shlibdeps; setcap runs in postinst.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcap2-bin")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${NUVRO_PACKAGE_STAGE}/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_THREADS 0)
include(CPack)
