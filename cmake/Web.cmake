# The browser build (emscripten, through scripts/web.sh): brindle.wasm, its
# loader brindle.js, the preloaded files brindle.data and index.html in
# BRINDLE_WEB_OUT. It stands apart from the desktop targets: the same
# sources, the libraries of build/web-deps (scripts/web_deps.sh) and
# Debian's header-only ones, one executable.
set(BRINDLE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "Libraries built for the browser")
set(BRINDLE_WEB_NPM "${CMAKE_SOURCE_DIR}/build/web-npm" CACHE PATH "The npm packages of the browser build")
set(BRINDLE_WEB_OUT "${CMAKE_BINARY_DIR}/web" CACHE PATH "Where the page and its files go")
# Recast and Detour as WebAssembly with their JavaScript bindings; the page
# loads them before the game (platform/navigation/nav_web.h).
set(RECAST_WEB_DIST "${BRINDLE_WEB_NPM}/node_modules/@recast-navigation/wasm/dist")
if(NOT EXISTS "${RECAST_WEB_DIST}/recast-navigation.wasm.wasm")
  message(FATAL_ERROR "no @recast-navigation/wasm in ${BRINDLE_WEB_NPM}: run scripts/web.sh")
endif()
if(NOT EXISTS "${BRINDLE_WEB_DEPS}/stamp/bullet")
  message(FATAL_ERROR "no browser libraries in ${BRINDLE_WEB_DEPS}: run scripts/web.sh")
endif()
find_file(DEJAVU_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_CMAKE_FIND_ROOT_PATH)

# 3.1.6's libc++ misses pieces (cmake/web/include). Exceptions are off
# unless asked for, at compile and at link time; WebAssembly's own
# exceptions rather than emscripten's JavaScript ones (-fexceptions), which
# send every call that may throw through a JavaScript trampoline and made
# a frame several times slower.
set(WEB_FLAGS -fwasm-exceptions)
# The coroutine shim's names come from std::experimental, which clang 14
# still accepts with a warning on every coroutine.
set(WEB_CXX_FLAGS -Wno-deprecated-experimental-coroutine)
set(WEB_DEP_INCLUDE ${BRINDLE_WEB_DEPS}/include)

file(GLOB_RECURSE WEB_ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/*.cpp)
file(GLOB_RECURSE WEB_FOUNDATION_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/foundation/*.cpp)
file(GLOB_RECURSE WEB_FRAMEWORK_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/framework/*.cpp)
file(GLOB_RECURSE WEB_GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp)
file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/apps/brindle/*.cpp
     ${CMAKE_SOURCE_DIR}/apps/brindle/web/*.cpp)
# Desktop-only parts: the SDL2 window and the EGL context (the canvas takes
# their place), the desktop main, and the DES text cipher on nettle, which
# nothing the game stores uses.
list(FILTER WEB_ENGINE_SOURCES EXCLUDE REGEX "/platform/gfx/(sdl_window|egl_headless)\\.cpp$")
list(FILTER WEB_FOUNDATION_SOURCES EXCLUDE REGEX "/foundation/prefs/encrypt_util\\.cpp$")
list(FILTER WEB_APP_SOURCES EXCLUDE REGEX "/apps/brindle/main\\.cpp$")

# clang 14 crashes splitting these coroutines at -O3 (two different waits
# in the branches of one if); -O1 compiles them, and they run once a request.
set_source_files_properties(
  ${CMAKE_SOURCE_DIR}/foundation/randomuser/kel_local_random_user_controller.cpp
  ${CMAKE_SOURCE_DIR}/foundation/randomuser/kel_random_user_api_rest_client.cpp
  PROPERTIES COMPILE_OPTIONS -O1)

# Unity batches as in the desktop build (cmake/Unity.cmake), which checks
# that its batches' files can share a translation unit: each batch here is
# the desktop batch of the same files, less the desktop-only ones. Batches
# are made per desktop target (an engine module, a layer), over the files
# it batches, eight at a time.
set(BRINDLE_WEB_UNITY ON CACHE BOOL "Compile the browser build in the desktop build's unity batches")
function(brindle_web_unity_groups tag)
  set(batch "")
  set(count 0)
  set(index 0)
  foreach(src ${ARGN})
    file(STRINGS ${src} directives REGEX "^using namespace ")
    if(directives)
      continue()
    endif()
    get_source_file_property(options ${src} COMPILE_OPTIONS)
    if(NOT options)
      set_source_files_properties(${src} PROPERTIES UNITY_GROUP ${tag}_${index})
    endif()
    math(EXPR count "${count} + 1")
    if(count EQUAL 8)
      set(count 0)
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
endfunction()
if(BRINDLE_WEB_UNITY)
  file(GLOB module_dirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/platform/*)
  foreach(dir ${module_dirs})
    if(IS_DIRECTORY ${dir})
      file(GLOB_RECURSE module_sources ${dir}/*.cpp)
      get_filename_component(module ${dir} NAME)
      brindle_web_unity_groups(engine_${module} ${module_sources})
    endif()
  endforeach()
  foreach(layer foundation framework game)
    file(GLOB_RECURSE layer_sources ${CMAKE_SOURCE_DIR}/${layer}/*.cpp)
    brindle_web_unity_groups(${layer} ${layer_sources})
  endforeach()
endif()

# One object library per layer: their objects are all linked, so the
# components every layer registers from static initialisers are present.
foreach(layer engine foundation framework game app)
  string(TOUPPER ${layer} L)
  add_library(web_${layer} OBJECT ${WEB_${L}_SOURCES})
  target_compile_options(web_${layer} PRIVATE -Wall -Wextra ${WEB_FLAGS} ${WEB_CXX_FLAGS})
  if(BRINDLE_WEB_UNITY AND NOT layer STREQUAL "app")
    set_target_properties(web_${layer} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  endif()
  target_include_directories(web_${layer} PRIVATE ${CMAKE_SOURCE_DIR})
  target_include_directories(web_${layer} SYSTEM PRIVATE
    ${CMAKE_SOURCE_DIR}/cmake/web/include ${WEB_DEP_INCLUDE} ${WEB_DEP_INCLUDE}/bullet
    ${WEB_DEP_INCLUDE}/imgui /usr/include/stb ${WEB_DEP_INCLUDE}/tweeny)
  target_compile_definitions(web_${layer} PRIVATE
    GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL
    # Debian's spdlog is a compiled library; here it is header-only on
    # header-only fmt.
    SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY
    BRINDLE_DEFAULT_ASSET_DIR="/assets" BRINDLE_DEFAULT_FONT="/fonts/DejaVuSans.ttf")
endforeach()

add_executable(brindle
  $<TARGET_OBJECTS:web_engine> $<TARGET_OBJECTS:web_foundation> $<TARGET_OBJECTS:web_framework>
  $<TARGET_OBJECTS:web_game> $<TARGET_OBJECTS:web_app>)
set_target_properties(brindle PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${BRINDLE_WEB_OUT})
target_link_libraries(brindle PRIVATE
  ${BRINDLE_WEB_DEPS}/lib/libbullet.a ${BRINDLE_WEB_DEPS}/lib/libpolyclipping.a
  ${BRINDLE_WEB_DEPS}/lib/libsqlite3.a ${BRINDLE_WEB_DEPS}/lib/libimgui.a
  ${BRINDLE_WEB_DEPS}/lib/libstb.a)
target_link_options(brindle PRIVATE ${WEB_FLAGS}
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  # The net module's requests (platform/net/http.cpp) and the sound (OpenAL on Web Audio).
  -sFETCH=1 -lopenal
  "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString']"
  # Binaryen's -O3 over the whole module took 68 s of one core against 26 s
  # at -O2, for a module 0.8 % larger and the same frame times in Chromium:
  # each relink is the build's longest serial step.
  -O2
  # The preference store's folder on IndexedDB (persistent_prefs.js).
  -lidbfs.js "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/apps/brindle/web/persistent_prefs.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${DEJAVU_FONT}@/fonts/DejaVuSans.ttf")
set_property(TARGET brindle APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/apps/brindle/web/index.html
             ${CMAKE_SOURCE_DIR}/apps/brindle/web/persistent_prefs.js)
# 3.1.6's own HTML output fails at -O2: the page is ours.
add_custom_command(TARGET brindle POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/apps/brindle/web/index.html
          ${RECAST_WEB_DIST}/recast-navigation.wasm.js ${RECAST_WEB_DIST}/recast-navigation.wasm.wasm
          ${BRINDLE_WEB_OUT}/)
