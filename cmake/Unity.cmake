# Unity builds: a target's .cpp files are compiled in batches, each batch one
# translation unit, so the inline and template code of the headers they
# share is compiled once per batch instead of once per file. Off by default
# (an edit recompiles the whole batch); the ci preset turns it on for the
# one fresh build of the test command.
#
# Only for targets whose files can share a translation unit: no two files
# of one target define the same name with internal linkage (it would clash,
# or worse, overload), and registration runs from static initialisers that
# do not depend on their order (the registry is keyed by name). Files that
# open a namespace with a using-directive at file scope stay out of the
# batches, so that it cannot reach the files after them.
option(BRINDLE_UNITY "Compile the libraries in unity batches" OFF)
set(BRINDLE_UNITY_BATCH 8 CACHE STRING "Files per unity batch")

function(brindle_unity target)
  if(NOT BRINDLE_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(LENGTH sources count)
  if(count LESS 2)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${BRINDLE_UNITY_BATCH})
  # GCC takes a batch's .cpp files for headers and warns about their classes
  # with members of anonymous-namespace types, which only in a header would
  # break the one-definition rule; each file is still in one unit only.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  foreach(src ${sources})
    file(STRINGS ${src} directives REGEX "^using namespace ")
    if(directives)
      set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()
