# Precompiled headers: the heavy third-party and standard headers are parsed
# once per group of targets instead of once per file. A precompiled header
# serves only compilations with the same code flags and macros, so each
# group has a donor target that builds it with the group's common flags and
# nothing else (no <target>_EXPORTS macro, no private definitions), and the
# group's targets reuse it:
#   brindle_pch_lib   the engine modules on core and the layers (-fPIC)
#   brindle_pch_exe   the application and the benchmarks (-fPIE)
#   brindle_pch_test  the test executables (-fPIE, gtest), in tests/
# GCC checks the flags when it loads one and, with -Winvalid-pch (added by
# CMake), warns and parses the headers instead when they differ, so a
# mismatch shows as a warning, never as a different build. Off by default
# with other compilers: clang 14 builds with BRINDLE_PCH=ON too, but a
# header it cannot use is an error there, so a build with other flags turns
# it on only once tried (the fuzz preset does).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(brindle_pch_default ON)
else()
  set(brindle_pch_default OFF)
endif()
option(BRINDLE_PCH "Precompile the heavy third-party and standard headers" ${brindle_pch_default})

set(BRINDLE_PCH_DIR ${CMAKE_CURRENT_LIST_DIR}/pch)

# brindle_pch_donor(name header PIC|PIE LIBS...): a target that only builds
# cmake/pch/<header>.h, precompiled with the usage requirements of LIBS and
# those of platform_core (without linking it: core itself reuses the header).
function(brindle_pch_donor name header code)
  if(NOT BRINDLE_PCH)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "LIBS")
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${BRINDLE_PCH_DIR}/donor.cpp)
  target_compile_definitions(${name} PRIVATE $<TARGET_PROPERTY:platform_core,INTERFACE_COMPILE_DEFINITIONS>)
  target_link_libraries(${name} PRIVATE $<TARGET_PROPERTY:platform_core,INTERFACE_LINK_LIBRARIES> ${arg_LIBS})
  target_precompile_headers(${name} PRIVATE ${BRINDLE_PCH_DIR}/${header}.h)
  if(code STREQUAL "PIE")
    # Executables' code: an object library would get -fPIC.
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${name} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
  endif()
endfunction()

# brindle_pch(target donor): `target` uses the donor's precompiled header.
function(brindle_pch target donor)
  if(BRINDLE_PCH)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  endif()
endfunction()

brindle_pch_donor(brindle_pch_lib engine PIC)
brindle_pch_donor(brindle_pch_exe engine PIE)
