# Compiles one include at a time against a layer's own include root: a
# header of the layer below it must be found, one of the layer above it must
# not. Cases of layers this build has no root for are left out.
#   -DCOMPILER=... -DLAYERS_DIR=... -DWORK_DIR=...
cmake_minimum_required(VERSION 3.25)
set(cases
  "api|api/PluginApi.h|found"
  "api|engine/render/SpectrumRender.h|missing"
  "engine|api/InstanceData.h|found"
  "engine|preview/PreviewComposition.h|missing"
  "preview|engine/render/SpectrumRender.h|found"
  "preview|ui/PreviewState.h|missing"
  "preview|host/RecordRender.h|missing"
  "ui|preview/PreviewComposition.h|found"
  "ui|host/Selectors.h|missing")

file(MAKE_DIRECTORY ${WORK_DIR})
set(checked 0)
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 layer)
  list(GET fields 1 header)
  list(GET fields 2 expected)
  set(root ${LAYERS_DIR}/${layer})
  if(NOT IS_DIRECTORY ${root})
    continue()
  endif()
  set(source ${WORK_DIR}/${layer}-includes-${expected}.cpp)
  file(WRITE ${source} "#include \"${header}\"\n")
  execute_process(COMMAND ${COMPILER} -std=c++17 -fsyntax-only -I ${root} ${source}
                  RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
  # GCC's words, then clang's.
  string(FIND "${errors}" "${header}: No such file" notFound)
  if(notFound EQUAL -1)
    string(FIND "${errors}" "'${header}' file not found" notFound)
  endif()
  if(expected STREQUAL "found" AND notFound GREATER -1)
    message(FATAL_ERROR "the ${layer} layer cannot include ${header}, which lies below it:\n${errors}")
  endif()
  if(expected STREQUAL "missing" AND (status EQUAL 0 OR notFound EQUAL -1))
    message(FATAL_ERROR "the ${layer} layer can include ${header}, which lies above it:\n${errors}")
  endif()
  math(EXPR checked "${checked} + 1")
endforeach()
if(checked LESS 6)
  message(FATAL_ERROR "only ${checked} cases had a layer root under ${LAYERS_DIR}")
endif()
message(STATUS "${checked} includes checked against the layer roots")
