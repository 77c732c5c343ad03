# The Debian package of the Linux layout, made by CPack (scripts/package): build/packages/
# lumivane_VERSION_ARCH.deb, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumivane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "LUMIVANE tool maintainers <maintainers@users.noreply.c-seed-18a7d1f1.example>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration and test tool for LUMIVANE Art-Net nodes")
# The long description; CPack indents each line and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Finds LUMIVANE Wi-Fi converter nodes on an IPv4 network with Art-Net, reads
and writes their IP settings and output universes, discovers the RDM fixtures
behind them and sets their labels, start addresses and personalities, sends
DMX from faders with looping scenes and fades, and shows and records the DMX
it receives. Chinese or English user interface.

Also holds lumivane-headless, the same windows driven by a script,
lumivane-cli, the nodes and their RDM devices from the command line, and
lumivane-nodesim, simulated nodes for trying the tool without hardware.")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The shared libraries' packages, found by dpkg-shlibdeps, and what the libraries load by name: Qt's
# platform plugins (without them no window opens) and a font with the Chinese captions.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wqy-microhei")
# Qt's own dialogs in Chinese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The copyright file and the changelog every Debian package carries in /usr/share/doc/lumivane/.
set(LUMIVANE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
execute_process(COMMAND date -u -R -d "${LUMIVANE_RELEASE_DATE} 12:00" OUTPUT_VARIABLE LUMIVANE_RELEASE_DATE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${CMAKE_SOURCE_DIR}/assets/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
  COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/debian/changelog > ${CMAKE_BINARY_DIR}/debian/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog
  COMMENT "Compressing the Debian changelog")
add_custom_target(lumivane-debian-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/assets/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/assets/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME lumivane)

include(CPack)
