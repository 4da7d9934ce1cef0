# Builds the extension module once per Python interpreter: for each, a package folder
# ${CMAKE_BINARY_DIR}/py<tag>/zantrel_dav_compiler holding the package's files and _zrc_py<EXT_SUFFIX>.
if(NOT ZRC_PYTHONS)
  execute_process(COMMAND pyenv prefix 3.10.13 OUTPUT_VARIABLE py310 OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET RESULT_VARIABLE rc)
  if(rc EQUAL 0 AND EXISTS ${py310}/bin/python3.10)
    list(APPEND ZRC_PYTHONS ${py310}/bin/python3.10)
  endif()
  if(EXISTS /usr/bin/python3)
    list(APPEND ZRC_PYTHONS /usr/bin/python3)
  endif()
endif()

file(GLOB_RECURSE zrc_python_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/python/*.cpp)
# The package's own files (__init__.py, the type stubs and their py.typed marker) go beside the module.
file(GLOB zrc_package_files LIST_DIRECTORIES false CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/python/zantrel_dav_compiler/*)
if(NOT zrc_python_sources)
  set(ZRC_PYTHONS "")
endif()
set(ZRC_PYTHON_TAGS "" CACHE INTERNAL "")
set(ZRC_PYTHON_EXES "" CACHE INTERNAL "")
foreach(py IN LISTS ZRC_PYTHONS)
  execute_process(
    COMMAND ${py} -c "import sysconfig, sys; print(sysconfig.get_paths()['include']); print(sysconfig.get_config_var('EXT_SUFFIX')); print('%d%d' % sys.version_info[:2])"
    OUTPUT_VARIABLE info OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(WARNING "Skipping ${py}: it does not run")
    continue()
  endif()
  string(REPLACE "\n" ";" info "${info}")
  list(GET info 0 include)
  list(GET info 1 suffix)
  list(GET info 2 tag)
  if(NOT EXISTS ${include}/Python.h OR tag IN_LIST ZRC_PYTHON_TAGS)
    continue()
  endif()
  set(target _zrc_py_${tag})
  set(pkg ${CMAKE_BINARY_DIR}/py${tag}/zantrel_dav_compiler)
  add_library(${target} MODULE ${zrc_python_sources})
  target_include_directories(${target} SYSTEM PRIVATE ${include})
  target_link_libraries(${target} PRIVATE zrc_core)
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL)
  # The module's sources, compiled one by one, each instantiate much of the same core templates:
  # compiled as one unit they take an eighth of the time, and they are compiled once per Python.
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME _zrc_py SUFFIX ${suffix}
    LIBRARY_OUTPUT_DIRECTORY ${pkg}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${zrc_package_files} ${pkg})
  list(APPEND ZRC_PYTHON_TAGS ${tag})
  list(APPEND ZRC_PYTHON_EXES ${py})
  set(ZRC_PYTHON_TAGS "${ZRC_PYTHON_TAGS}" CACHE INTERNAL "")
  set(ZRC_PYTHON_EXES "${ZRC_PYTHON_EXES}" CACHE INTERNAL "")
endforeach()
if(zrc_python_sources AND NOT ZRC_PYTHON_TAGS)
  message(FATAL_ERROR "No Python interpreter with development headers found")
endif()

# The Python tests run under Python's default bytecode behaviour, as the enclave's containers do,
# whatever the calling environment says: a script that stumbles over the caches that its own
# imports write fails here too.
function(zrc_default_bytecode test)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION PYTHONDONTWRITEBYTECODE=unset:)
endfunction()

# pytest, one run per test file: a file that names the package runs under every interpreter built
# for; a file that never does tests the frozen scripts or files only (its outcome does not depend
# on the interpreter the module was built for) and runs once, and so does a file that imports one
# of the libraries that Debian builds for its own python3 only (numpy, pandas, scikit-learn,
# XGBoost, psutil): it runs under that python3, with the module built for it. A file's
# module-scoped fixtures (the compiled rooms whose scripts some files run end to end, for minutes
# of one core) are then built once per run, and CTest spreads the files over the cores, the
# largest first. Debian's pytest and protobuf live in dist-packages; they are pure Python and run
# under 3.10 as well.
function(zrc_python_tests)
  file(GLOB test_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/python/test_*.py)
  set(pytest -m pytest -q -p no:cacheprovider)
  # The scripts' tests run them in children of the test process (tests/python/fixtures/forked.py),
  # so they want the interpreter that loads Debian's pandas and scikit-learn: the system's python3
  # when the module is built for it, else the first one.
  list(GET ZRC_PYTHON_EXES 0 scripts_py)
  list(FIND ZRC_PYTHON_EXES /usr/bin/python3 system)
  if(system GREATER -1)
    set(scripts_py /usr/bin/python3)
    list(GET ZRC_PYTHON_TAGS ${system} scripts_tag)
  else()
    list(GET ZRC_PYTHON_TAGS 0 scripts_tag)
  endif()
  foreach(file IN LISTS test_files)
    get_filename_component(stem ${file} NAME_WE)
    file(SIZE ${file} size)
    file(STRINGS ${file} uses_module LIMIT_COUNT 1 REGEX "zantrel_dav_compiler")
    file(STRINGS ${file} uses_system_libraries LIMIT_COUNT 1
         REGEX "^(import|from) +(numpy|pandas|sklearn|xgboost|psutil)[ .,]")
    if(uses_module AND NOT uses_system_libraries)
      set(runs ${ZRC_PYTHON_TAGS})
    else()
      set(runs scripts)
    endif()
    foreach(run IN LISTS runs)
      if(run STREQUAL scripts)
        set(py ${scripts_py})
        set(tag ${scripts_tag})
      else()
        list(FIND ZRC_PYTHON_TAGS ${run} i)
        list(GET ZRC_PYTHON_EXES ${i} py)
        set(tag ${run})
      endif()
      set(name python_${run}_${stem})
      add_test(NAME ${name} COMMAND ${py} ${pytest} ${file})
      # A file's size stands for its cost, so that the longest runs start first.
      # ZRC_SCRIPTS_PYTHON is the worker's Python, for a test that runs a script in a process of
      # its own.
      set_tests_properties(${name} PROPERTIES COST ${size} ENVIRONMENT
        "PYTHONPATH=${CMAKE_BINARY_DIR}/py${tag}:/usr/lib/python3/dist-packages;PROTOCOL_BUFFERS_PYTHON_IMPLEMENTATION=python;ZRC_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZRC_SCRIPTS_PYTHON=${scripts_py}")
      zrc_default_bytecode(${name})
    endforeach()
  endforeach()
  # Every module function called many times on inputs that succeed and fail must leave memory and
  # reference counts flat (tools/leak_check.py): under the first interpreter, at a size whose
  # allowances still see one leaked object, reference or 16 bytes per call.
  list(GET ZRC_PYTHON_TAGS 0 tag)
  list(GET ZRC_PYTHON_EXES 0 py)
  add_test(NAME leak_check_${tag}
           COMMAND ${py} ${CMAKE_SOURCE_DIR}/tools/leak_check.py -n 2000 --heavy-n 500 --slow-n 200 --jobs 2)
  set_tests_properties(leak_check_${tag} PROPERTIES ENVIRONMENT
    "PYTHONPATH=${CMAKE_BINARY_DIR}/py${tag};ZRC_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  zrc_default_bytecode(leak_check_${tag})
endfunction()
