# The layers of src/, lowest first: api, engine, preview, ui, host. Each
# layer's library compiles against an include root of its own that holds
# only its folder and the folders below it (symbolic links in the build
# tree), so that an include of a higher layer does not compile, and links
# nothing above it.
set(SPECTRAVELLE_LAYERS_DIR ${CMAKE_BINARY_DIR}/layers)

# Makes the include root `name` showing the given folders of src/, and adds
# it to target's include directories with the given visibility.
function(spectravelle_layer_root target visibility name)
  set(root ${SPECTRAVELLE_LAYERS_DIR}/${name})
  file(MAKE_DIRECTORY ${root})
  foreach(folder ${ARGN})
    if(NOT EXISTS ${root}/${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${visibility} ${root})
endfunction()
