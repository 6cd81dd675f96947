# Every third-party library of the project, found once for all layers.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
# Bullet's own CONFIG file is broken on Debian: use CMake's module.
find_package(Bullet MODULE REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(POLYCLIPPING REQUIRED IMPORTED_TARGET polyclipping)
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

# tweeny is header-only and ships no package file.
find_path(TWEENY_INCLUDE_DIR tweeny.h PATH_SUFFIXES tweeny REQUIRED)

# Recast/Detour ship neither a CMake nor a pkg-config file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(recast_all INTERFACE)
target_include_directories(recast_all INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(recast_all INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

# stb: headers in /usr/include/stb, the implementation compiled into libstb.
find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb REQUIRED)
find_library(STB_LIB stb REQUIRED)
add_library(stb_all INTERFACE)
target_include_directories(stb_all INTERFACE ${STB_INCLUDE_DIR})
target_link_libraries(stb_all INTERFACE ${STB_LIB})

# Dear ImGui: Debian's static libimgui also needs libstb.
find_path(IMGUI_INCLUDE_DIR imgui.h PATH_SUFFIXES imgui REQUIRED)
find_library(IMGUI_LIB imgui REQUIRED)
add_library(imgui_all INTERFACE)
target_include_directories(imgui_all INTERFACE ${IMGUI_INCLUDE_DIR})
target_include_directories(imgui_all INTERFACE ${STB_INCLUDE_DIR})
# The library path, not stb_all: it must follow libimgui.a on the link line.
target_link_libraries(imgui_all INTERFACE ${IMGUI_LIB} ${STB_LIB})

add_library(bullet_all INTERFACE)
target_include_directories(bullet_all INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(bullet_all INTERFACE ${BULLET_LIBRARIES})

find_file(DEJAVU_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED)
