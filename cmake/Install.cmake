# The app looks for its install folder at ../share/fernaquil, in the build tree as well as once installed. The
# tests use the build tree's.

set(install_folder ${PROJECT_SOURCE_DIR}/assets/install)
set(built_install_folder ${PROJECT_BINARY_DIR}/share/fernaquil)
# A local page may read no other file, so each page gets the style sheet written into it.
set(page_style_file ${PROJECT_SOURCE_DIR}/assets/pages/style.css)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page_style_file})
file(READ ${page_style_file} PAGE_STYLE)
file(GLOB_RECURSE install_files CONFIGURE_DEPENDS RELATIVE ${install_folder} ${install_folder}/*)
foreach(file IN LISTS install_files)
    if(file MATCHES "\\.html$")
        configure_file(${install_folder}/${file} ${built_install_folder}/${file} @ONLY)
    else()
        configure_file(${install_folder}/${file} ${built_install_folder}/${file} COPYONLY)
    endif()
endforeach()

install(TARGETS fernaquil DESTINATION bin)
install(DIRECTORY ${built_install_folder}/ DESTINATION share/fernaquil)
install(FILES ${PROJECT_SOURCE_DIR}/assets/fernaquil.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/pictures/logo.svg
    DESTINATION share/icons/hicolor/scalable/apps RENAME fernaquil.svg)
