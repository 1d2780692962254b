# The app looks for its install folder at ../share/fernaquil, in the build tree as well as once installed.

set(install_folder ${PROJECT_SOURCE_DIR}/assets/install)
file(GLOB_RECURSE install_files CONFIGURE_DEPENDS RELATIVE ${install_folder} ${install_folder}/*)
foreach(file IN LISTS install_files)
    configure_file(${install_folder}/${file} ${PROJECT_BINARY_DIR}/share/fernaquil/${file} COPYONLY)
endforeach()

install(TARGETS fernaquil DESTINATION bin)
install(DIRECTORY ${install_folder}/ DESTINATION share/fernaquil)
install(FILES ${PROJECT_SOURCE_DIR}/assets/fernaquil.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/pictures/logo.svg
    DESTINATION share/icons/hicolor/scalable/apps RENAME fernaquil.svg)
