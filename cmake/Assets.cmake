# Embeds the pictures, and the typeface from its Debian package, in the screens' library.

file(GLOB pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/pictures/*.svg)
qt_add_resources(fq_ui pictures PREFIX /pictures BASE ${PROJECT_SOURCE_DIR}/assets/pictures FILES ${pictures})

find_path(ROBOTO_FOLDER Roboto-Regular.ttf REQUIRED NO_CMAKE_FIND_ROOT_PATH
    PATHS /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF)
set(fonts Roboto-Regular.ttf Roboto-Medium.ttf Roboto-Bold.ttf)
list(TRANSFORM fonts PREPEND ${ROBOTO_FOLDER}/)
qt_add_resources(fq_ui fonts PREFIX /fonts BASE ${ROBOTO_FOLDER} FILES ${fonts} OPTIONS --no-compress)
