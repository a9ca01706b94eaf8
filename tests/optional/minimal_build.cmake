# The build a user of the programs makes: with none of the packages of the
# tests, the benchmarks or the Python module, the programs configure, build
# with the default build type, match the full build's ohmpair-list and
# install stripped; without {fmt} the calculator still configures; and
# OHMPAIR_REQUIRE_ALL makes a missing part an error.
#
# cmake -DSOURCE_DIR=.. -DWORK_DIR=.. -DGENERATOR=.. -DCXX=.. -DREADELF=..
#       -DFULL_LIST=<the full build's ohmpair-list> -P minimal_build.cmake
file(REMOVE_RECURSE ${WORK_DIR})

set(absent GTest benchmark Python3 pybind11)
set(configure ${CMAKE_COMMAND} -S ${SOURCE_DIR} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX}
    -DOHMPAIR_REQUIRE_ALL=OFF)
foreach(package IN LISTS absent)
  list(APPEND configure -DCMAKE_DISABLE_FIND_PACKAGE_${package}=ON)
endforeach()

function(run)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "EXPECT;OUTPUT" "COMMAND")
  execute_process(COMMAND ${arg_COMMAND} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE out)
  if(arg_EXPECT STREQUAL "fail")
    if(status EQUAL 0)
      message(FATAL_ERROR "should have failed: ${arg_COMMAND}\n${out}")
    endif()
  elseif(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${arg_COMMAND}\n${out}")
  endif()
  if(arg_OUTPUT)
    set(${arg_OUTPUT} "${out}" PARENT_SCOPE)
  endif()
endfunction()

function(expect_in text needle what)
  string(FIND "${text}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: no \"${needle}\" in\n${text}")
  endif()
endfunction()

# Asked for every part, the same machine must refuse.
run(EXPECT fail OUTPUT out COMMAND ${configure} -B ${WORK_DIR}/require-all -DOHMPAIR_REQUIRE_ALL=ON)
expect_in("${out}" "cannot be built" "OHMPAIR_REQUIRE_ALL")

# Without {fmt} only ohmpair-list drops out: the library stands on the
# engine alone.
run(OUTPUT out COMMAND ${configure} -B ${WORK_DIR}/no-fmt -DCMAKE_DISABLE_FIND_PACKAGE_fmt=ON)
expect_in("${out}" "Leaving out ohmpair-list: it needs {fmt}" "without {fmt}")
if(GENERATOR MATCHES "Ninja")
  run(OUTPUT targets COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/no-fmt -- -t targets all)
  expect_in("${targets}" "src/ohmpair:" "the calculator's target without {fmt}")
  expect_in("${targets}" "libohmpair.a:" "the library's target without {fmt}")
  string(FIND "${targets}" "src/ohmpair-list:" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "ohmpair-list is still a target without {fmt}")
  endif()
endif()

# The programs, once, as a user builds them.
set(build ${WORK_DIR}/programs)
run(OUTPUT out COMMAND ${configure} -B ${build})
foreach(part "the tests" "the benchmarks" "the Python module")
  expect_in("${out}" "Leaving out ${part}" "without their packages")
endforeach()
run(COMMAND ${CMAKE_COMMAND} --build ${build} -j 8)
foreach(program ohmpair ohmpair-list)
  if(NOT EXISTS ${build}/src/${program})
    message(FATAL_ERROR "${program} was not built")
  endif()
endforeach()

# Other optimisation, same bytes and statuses: a few of each mode.
foreach(args "-s;E96;-f;csv;4k7;1M2;99" "-p;-s;E12;-f;json;12345.6" "-n;3;-s;E24;-b;3;4700"
             "--divider;1/3;-s;E96;-b;2" "--vref;0.8;--vout;3.3;-f;csv" "-n;5")
  execute_process(COMMAND ${FULL_LIST} ${args} RESULT_VARIABLE full_status
                  OUTPUT_VARIABLE full_out ERROR_VARIABLE full_err)
  execute_process(COMMAND ${build}/src/ohmpair-list ${args} RESULT_VARIABLE status
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT "${status}|${out}|${err}" STREQUAL "${full_status}|${full_out}|${full_err}")
    message(FATAL_ERROR "ohmpair-list ${args}: the programs-only build answers\n"
                        "${status}\n${out}${err}\nwhere the full build answers\n"
                        "${full_status}\n${full_out}${full_err}")
  endif()
endforeach()

# The default install carries neither debug information nor symbol tables.
run(COMMAND ${CMAKE_COMMAND} --install ${build} --prefix ${WORK_DIR}/prefix)
file(GLOB_RECURSE archives ${WORK_DIR}/prefix/*.a)
foreach(file ${WORK_DIR}/prefix/bin/ohmpair ${WORK_DIR}/prefix/bin/ohmpair-list ${archives})
  run(OUTPUT sections COMMAND ${READELF} -S -W ${file})
  foreach(section .debug_info .symtab)
    if(section STREQUAL .symtab AND file MATCHES "[.]a$")
      continue()  # an archive's members keep theirs, for linking
    endif()
    string(FIND "${sections}" " ${section} " at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "the installed ${file} has a ${section} section")
    endif()
  endforeach()
endforeach()
