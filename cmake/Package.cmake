# The Debian packages, built from this build tree by scripts/package (cpack), never compiling
# again. "sondrelia": the program and the office's tools under /usr/bin, their manual pages (made
# from their own --help while building), the desktop entry, icon and AppStream metadata, the
# nightly service and timer (installed, not enabled), and Config.ini with an example of the
# installation settings under /etc/sondrelia (configuration files: upgrades keep the office's
# values). "sondrelia-tools": the maker's release tool. Neither holds a test or a benchmark.

set(SONDRELIA_PACKAGE_MAINTAINER "KELVO <suporte@kelvo.com.br>"
    CACHE STRING "Maintainer of the Debian packages (name <address>)")

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(staged ${PROJECT_BINARY_DIR}/packaging)

# Programs and their manual pages.
set(manpage_summary_sondrelia "o programa do cartório com a central eletrônica de certidões")
set(manpage_summary_sondrelia-cli "o trabalho diário do KELVO SONDRELIA sem janela")
set(manpage_summary_sondrelia-create-local-db "cria um banco de dados local do KELVO SONDRELIA")
set(manpage_summary_sondrelia-bundle "empacota e desempacota o banco enviado ao suporte")
set(manpage_summary_sondrelia-support-code "mostra o código de suporte deste momento")
set(manpage_summary_sondrelia-release "assina e confere as versões publicadas do KELVO SONDRELIA")
set(pages)
foreach(program sondrelia sondrelia-cli sondrelia-create-local-db sondrelia-bundle
                sondrelia-support-code sondrelia-release)
    if(program STREQUAL sondrelia-release)
        set(component tools)
    else()
        set(component program)
    endif()
    install(TARGETS ${program} RUNTIME DESTINATION bin COMPONENT ${component})
    set(page ${staged}/man/${program}.1.gz)
    add_custom_command(OUTPUT ${page}
        COMMAND sondrelia-manpage ${page} ${program} ${SONDRELIA_VERSION} ${SONDRELIA_BUILD_DATE}
                "${manpage_summary_${program}}" $<TARGET_FILE:${program}>
        DEPENDS sondrelia-manpage ${program}
        COMMENT "Manual page of ${program}" VERBATIM)
    install(FILES ${page} DESTINATION share/man/man1 COMPONENT ${component})
    list(APPEND pages ${page})
endforeach()
add_custom_target(manpages ALL DEPENDS ${pages})

# The desktop, under the program's reverse-domain name (the one the program gives Qt).
set(desktop_id br.com.kelvo.sondrelia)
install(FILES ${packaging}/${desktop_id}.desktop DESTINATION share/applications COMPONENT program)
install(FILES ${packaging}/sondrelia.svg DESTINATION share/icons/hicolor/scalable/apps
        COMPONENT program)
configure_file(${packaging}/${desktop_id}.metainfo.xml.in ${staged}/${desktop_id}.metainfo.xml
               @ONLY)
install(FILES ${staged}/${desktop_id}.metainfo.xml DESTINATION share/metainfo COMPONENT program)

# The nightly run, for IT to enable.
install(FILES ${PROJECT_SOURCE_DIR}/docs/systemd/sondrelia-nightly.service
              ${PROJECT_SOURCE_DIR}/docs/systemd/sondrelia-nightly.timer
        DESTINATION lib/systemd/system COMPONENT program)

# The installation's folder.
install(FILES ${packaging}/Config.ini ${packaging}/sondrelia-settings.ini.example
        DESTINATION /etc/sondrelia COMPONENT program)

# Each package's documents: copyright and a changelog of the version (dated by the build label,
# in the office's zone), the README with the program.
string(SUBSTRING ${SONDRELIA_BUILD_DATE} 0 4 build_year)
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C TZ=UTC0
            date -R -d "${SONDRELIA_BUILD_DATE} ${SONDRELIA_BUILD_TIME} -0300"
    OUTPUT_VARIABLE changelog_date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
foreach(pair program:sondrelia tools:sondrelia-tools)
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 component)
    list(GET pair 1 package)
    configure_file(${packaging}/copyright.in ${staged}/${package}/copyright @ONLY)
    configure_file(${packaging}/changelog.in ${staged}/${package}/changelog @ONLY)
    execute_process(COMMAND gzip -9nf ${staged}/${package}/changelog COMMAND_ERROR_IS_FATAL ANY)
    install(FILES ${staged}/${package}/copyright ${staged}/${package}/changelog.gz
            DESTINATION share/doc/${package} COMPONENT ${component})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/sondrelia COMPONENT program)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sondrelia)
set(CPACK_PACKAGE_VERSION ${SONDRELIA_VERSION})
set(CPACK_PACKAGE_VENDOR KELVO)
set(CPACK_PACKAGE_CONTACT ${SONDRELIA_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL program tools)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME sondrelia)
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION "KELVO SONDRELIA: certidões eletrônicas do cartório
O programa com que o cartório trabalha com a central eletrônica de certidões
do estado do Rio de Janeiro: lista os pedidos pagos da central, importa cada
um como ato no seu sistema de registro, informa o andamento à central, mantém
as exigências e suas mensagens e assina os arquivos das certidões. Traz também
a linha de comando sondrelia-cli e as ferramentas de suporte.")
# Besides the libraries the programs link: Qt's own texts in Portuguese, and the Firebird engine
# for a database location without a server (a file this workstation opens itself).
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "firebird3.0-server-core")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_CONTROL_EXTRA ${packaging}/conffiles)

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME sondrelia-tools)
set(CPACK_COMPONENT_TOOLS_DESCRIPTION "KELVO SONDRELIA: ferramenta de publicação de versões
A ferramenta do fabricante que gera a chave de assinatura das versões, assina
cada executável publicado e confere a assinatura como o programa confere antes
de se atualizar.")

include(CPack)
