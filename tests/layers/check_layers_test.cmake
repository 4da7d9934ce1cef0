cmake_minimum_required(VERSION 3.25)
# The layer check on tree/, a core of a shared layer, two room kinds, the operations over them and
# a layer of one file above a kind (late.hpp), in which each rule is broken once in each include
# form: the check must name exactly those includes and the folder of no layer, and a room kind
# that names another room kind must not be declared at all.
include(${SOURCE}/cmake/zrc.cmake)

zrc_core_layer(root)
zrc_core_layer(shared root)
zrc_room_kind(kind_a shared)
zrc_room_kind(kind_b shared)
zrc_core_layer(operations kind_a kind_b)
zrc_core_layer(late kind_a)
zrc_layer_rules(rules)

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_CURRENT_LIST_DIR}/tree -DRULES=${rules} -DPARTITIONED=zrc
                        -P ${SOURCE}/cmake/check_layers.cmake
                RESULT_VARIABLE result ERROR_VARIABLE output)
set(expected
    "src/zrc/root.hpp: #include \"zrc/shared/s.hpp\""             # upward, from a file of src/zrc
    "src/zrc/shared/s.hpp: #include \"zrc/kind_a/a.hpp\""         # upward, to a room kind
    "src/zrc/shared/s.hpp: #include \"zrc/late.hpp\""             # upward, to a file of src/zrc
    "src/zrc/kind_a/a.hpp: #include \"zrc/kind_b/b.hpp\""         # between room kinds
    "src/zrc/kind_a/a_angled.hpp: #include <zrc/kind_b/b.hpp>"     # the same, angled
    "src/zrc/kind_a/a_relative.hpp: #include \"../kind_b/b_own.hpp\"" # the same, relative
    "src/zrc/shared/s.hpp: #include \"./../late.hpp\""             # upward, relative
    "src/zrc/stray: in no layer")
set(failures "")
if(result EQUAL 0)
  string(APPEND failures "\n  the check passed")
endif()
foreach(line IN LISTS expected)
  string(FIND "${output}" "${line}" at)
  if(at EQUAL -1)
    string(APPEND failures "\n  not reported: ${line}")
  endif()
endforeach()
# What the tree does by the rules: kind_b's own header and the shared layer (quoted, angled and
# relative), an engine header (a rule of another depth), system headers, and the operations over
# both kinds.
foreach(file IN ITEMS "kind_b/" "operations/")
  string(FIND "${output}" "src/zrc/${file}" at)
  if(NOT at EQUAL -1)
    string(APPEND failures "\n  reported though allowed: ${file}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${SOURCE} -P ${CMAKE_CURRENT_LIST_DIR}/kind_on_kind.cmake
                RESULT_VARIABLE result ERROR_VARIABLE kind_output)
string(FIND "${kind_output}" "room kind kind_b stands on the room kind kind_a" at)
if(result EQUAL 0 OR at EQUAL -1)
  string(APPEND failures "\n  a room kind on another room kind was declared:\n${kind_output}")
endif()

if(failures)
  message(FATAL_ERROR "the layer check misjudges tests/layers/tree:${failures}\nits output:\n${output}")
endif()
