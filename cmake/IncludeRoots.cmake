# Include roots private to each layer and engine module. A root is a folder
# in the build tree holding one symbolic link, named as the code spells its
# includes ("platform/core", "game"), to the source folder. Only targets that
# link the owner see its root, so an include that goes up a layer or to an
# engine module outside the graph fails to compile.
function(brindle_include_root target root link source_dir)
  set(dir ${CMAKE_BINARY_DIR}/include/${root})
  get_filename_component(parent ${dir}/${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${source_dir} ${dir}/${link} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${dir})
  else()
    target_include_directories(${target} PUBLIC ${dir})
  endif()
endfunction()
