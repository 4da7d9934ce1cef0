# A static library made of every .cpp below DIR; headers are included as "<layer>/<file>.hpp"
# relative to src/.
function(zrc_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
    if(ZRC_FUZZ)  # coverage for the fuzzer; the tests' own code needs none
      target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
  else()  # a layer whose first source has not landed yet
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
  set_property(GLOBAL APPEND PROPERTY ZRC_LAYERS ${name})
  set_property(GLOBAL PROPERTY ZRC_LAYER_DIR_${name} ${dir})
  set_property(GLOBAL PROPERTY ZRC_LAYER_DEPS_${name} ${ARGN})
endfunction()

# A layer inside the core: the sub-folder src/zrc/NAME (or, for a name that is no folder, the
# files src/zrc/NAME.*), which may include its own headers and those of the core layers named
# after it, directly or through them. A layer names only layers declared before it, so that the
# core's layers form no cycle and nothing includes upward. The room kinds (zrc_room_kind) stand
# side by side: a room kind names no other room kind, not even through a shared layer.
function(zrc_core_layer name)
  set(deps "")
  foreach(d IN LISTS ARGN)
    get_property(declared GLOBAL PROPERTY ZRC_CORE_LAYERS)
    if(NOT zrc_core_${d} IN_LIST declared)
      message(FATAL_ERROR "core layer ${name} names ${d}, which is not declared before it")
    endif()
    list(APPEND deps zrc_core_${d})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ZRC_CORE_LAYERS zrc_core_${name})
  set_property(GLOBAL PROPERTY ZRC_LAYER_DIR_zrc_core_${name} src/zrc/${name})
  set_property(GLOBAL PROPERTY ZRC_LAYER_DEPS_zrc_core_${name} ${deps})
endfunction()

function(zrc_room_kind name)
  zrc_core_layer(${name} ${ARGN})
  get_property(kinds GLOBAL PROPERTY ZRC_ROOM_KINDS)
  _zrc_layer_closure(below zrc_core_${name})
  foreach(l IN LISTS below)
    if(l IN_LIST kinds)
      string(REGEX REPLACE "^zrc_core_" "" kind ${l})
      message(FATAL_ERROR "room kind ${name} stands on the room kind ${kind}: what two kinds share "
                          "belongs to a shared layer, what spans two kinds above them")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ZRC_ROOM_KINDS zrc_core_${name})
endfunction()

# OUT: LAYER and every layer it links or names, directly or through others, LAYER first.
function(_zrc_layer_closure out layer)
  get_property(layers GLOBAL PROPERTY ZRC_LAYERS)
  get_property(core_layers GLOBAL PROPERTY ZRC_CORE_LAYERS)
  list(APPEND layers ${core_layers})
  set(seen ${layer})
  set(todo ${layer})
  while(todo)
    list(POP_FRONT todo l)
    get_property(deps GLOBAL PROPERTY ZRC_LAYER_DEPS_${l})
    foreach(d IN LISTS deps)
      if(d IN_LIST layers AND NOT d IN_LIST seen)
        list(APPEND seen ${d})
        list(APPEND todo ${d})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# OUT: the rules of cmake/check_layers.cmake, "layer=allowed+allowed|layer=...": for every layer
# (src/<folder>, or a core layer zrc/<name>) itself and the layers it links or names, directly or
# through others.
function(zrc_layer_rules out)
  get_property(layers GLOBAL PROPERTY ZRC_LAYERS)
  get_property(core_layers GLOBAL PROPERTY ZRC_CORE_LAYERS)
  set(rules "")
  foreach(layer IN LISTS layers core_layers)
    _zrc_layer_closure(closure ${layer})
    set(allowed "")
    foreach(l IN LISTS closure)
      get_property(dir GLOBAL PROPERTY ZRC_LAYER_DIR_${l})
      string(REGEX REPLACE "^src/" "" folder "${dir}")
      list(APPEND allowed ${folder})
    endforeach()
    list(GET allowed 0 own)
    string(JOIN "+" allowed ${allowed})
    list(APPEND rules "${own}=${allowed}")
  endforeach()
  string(JOIN "|" rules ${rules})
  set(${out} "${rules}" PARENT_SCOPE)
endfunction()

# A test that keeps the layers' dependencies pointing down: a file of a layer may include headers
# of its own folder and of the layers it links or names, directly or through others. Every
# sub-folder and file of src/zrc belongs to a core layer. A second test runs the check on a small
# tree that breaks each rule once (tests/layers).
function(zrc_layer_test)
  zrc_layer_rules(rules)
  add_test(NAME layers COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DRULES=${rules} -DPARTITIONED=zrc
                                 -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake)
  add_test(NAME layers_check COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}
                                       -P ${CMAKE_SOURCE_DIR}/tests/layers/check_layers_test.cmake)
endfunction()

# Every file below DIR (a frozen script or package archive) is embedded byte for byte into one
# generated source, looked up by its path relative to DIR (see src/zrc/assets.hpp).
function(zrc_assets name dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS LIST_DIRECTORIES false ${CMAKE_SOURCE_DIR}/${dir}/*)
  list(FILTER files EXCLUDE REGEX "/README\\.md$")
  list(SORT files)
  set(out ${CMAKE_BINARY_DIR}/generated/assets.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR}/${dir} -DOUT=${out}
            -P ${CMAKE_SOURCE_DIR}/cmake/embed_assets.cmake
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/embed_assets.cmake
    COMMENT "Embedding assets")
  add_library(${name} STATIC ${out})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
endfunction()

# One GoogleTest binary per folder of tests/cpp, linked against the library of the same name
# (tests/cpp/json -> zrc_json); tests/cpp/core links the whole core.
function(zrc_cpp_tests)
  file(GLOB dirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/cpp/*)
  include(GoogleTest)
  foreach(d IN LISTS dirs)
    if(NOT IS_DIRECTORY ${d})
      continue()
    endif()
    get_filename_component(area ${d} NAME)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${d}/*.cpp)
    if(NOT sources)
      continue()
    endif()
    add_executable(test_${area} ${sources})
    target_include_directories(test_${area} PRIVATE ${CMAKE_SOURCE_DIR}/tests/cpp)
    target_link_libraries(test_${area} PRIVATE zrc_${area} GTest::gtest GTest::gtest_main)
    target_compile_definitions(test_${area} PRIVATE ZRC_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    # GoogleTest's header costs every test source seconds of parsing; parse it once per binary.
    target_precompile_headers(test_${area} PRIVATE <gtest/gtest.h>)
    add_test(NAME cpp_${area} COMMAND test_${area} --gtest_brief=1)
  endforeach()
endfunction()
