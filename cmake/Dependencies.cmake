# tools/setup.sh installs all of these; where Debian has no Squirrel package it builds one into .deps.
list(PREPEND CMAKE_PREFIX_PATH ${PROJECT_SOURCE_DIR}/.deps)

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(SFML 2.5 REQUIRED COMPONENTS system window audio) # sfml-system, sfml-window, sfml-audio
find_package(glm REQUIRED) # glm::glm
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

# Each becomes the target PkgConfig::<name>.
pkg_check_modules(Epoxy REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(GdkPixbuf REQUIRED IMPORTED_TARGET gdk-pixbuf-2.0)
pkg_check_modules(OpenAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(PhysFS REQUIRED IMPORTED_TARGET physfs)
pkg_check_modules(Rsvg REQUIRED IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(SndFile REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(Squirrel REQUIRED IMPORTED_TARGET squirrel3)
pkg_check_modules(Stb REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(WebKit REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
pkg_check_modules(WebKitExtension REQUIRED IMPORTED_TARGET webkit2gtk-web-extension-4.1)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11 xcursor xrandr)

find_library(LODEPNG_LIBRARY lodepng REQUIRED)
add_library(LodePNG UNKNOWN IMPORTED)
set_target_properties(LodePNG PROPERTIES IMPORTED_LOCATION ${LODEPNG_LIBRARY})
