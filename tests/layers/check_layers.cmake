# cmake -DCOMPILER=... -DSOURCE_DIR=<src> -DGRAPH=<layer_graph.txt>
#       -DIMPLICIT=<dir,dir...> -DWORK_DIR=<scratch> -P check_layers.cmake
#
# For each line of the graph (a layer, or the Python module), compiles
# one-line probes with its include directories on the path, less the
# compiler's own (IMPLICIT): a header of every folder it may use must
# compile, so must each public header it names, and a header of each folder
# outside must fail as not found (any other failure means the probe proves
# nothing and counts as a fault too).
cmake_minimum_required(VERSION 3.25)

foreach(var COMPILER SOURCE_DIR GRAPH WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} not given")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(faults 0)

# One header per source folder serves as that folder's probe.
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
set(all_folders "")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${SOURCE_DIR}/${entry})
    file(GLOB headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${entry}/*.h)
    if(headers)
      list(SORT headers)
      list(GET headers 0 probe_header_${entry})
      list(APPEND all_folders ${entry})
    endif()
  endif()
endforeach()

string(REPLACE "," ";" implicit "${IMPLICIT}")

function(probe layer flags header expect)
  string(MAKE_C_IDENTIFIER "${layer}_${header}" stem)
  set(file ${WORK_DIR}/${stem}.cpp)
  file(WRITE ${file} "#include \"${header}\"\n")
  execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${flags} ${file}
                  RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
  if(expect STREQUAL "compiles" AND NOT status EQUAL 0)
    message(SEND_ERROR "layer ${layer}: its own ${header} does not compile in its view:\n${errors}")
    set(faults 1 PARENT_SCOPE)
  elseif(expect STREQUAL "missing")
    if(status EQUAL 0)
      message(SEND_ERROR "layer ${layer} can include ${header}, which it may not use")
      set(faults 1 PARENT_SCOPE)
    elseif(NOT errors MATCHES "No such file or directory|file not found")
      message(SEND_ERROR "layer ${layer}: ${header} failed, but not as not found:\n${errors}")
      set(faults 1 PARENT_SCOPE)
    endif()
  endif()
endfunction()

file(STRINGS ${GRAPH} lines)
foreach(line IN LISTS lines)
  string(REPLACE "|" ";" fields "${line}")
  list(GET fields 0 layer)
  list(GET fields 1 dirs)
  list(GET fields 2 allowed)
  list(GET fields 3 public)
  string(REPLACE "," ";" dirs "${dirs}")
  string(REPLACE "," ";" allowed "${allowed}")
  string(REPLACE "," ";" public "${public}")
  set(flags "")
  foreach(dir IN LISTS dirs)
    if(NOT dir IN_LIST implicit)
      list(APPEND flags -I${dir})
    endif()
  endforeach()
  foreach(folder IN LISTS all_folders)
    if(folder IN_LIST allowed)
      probe(${layer} "${flags}" ${probe_header_${folder}} compiles)
    else()
      probe(${layer} "${flags}" ${probe_header_${folder}} missing)
    endif()
  endforeach()
  foreach(header IN LISTS public)
    probe(${layer} "${flags}" ${header} compiles)
  endforeach()
endforeach()

# A quoted include is looked up beside the including file first, so
# "../shell/x.h" would bypass the views altogether.
file(GLOB_RECURSE sources ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
foreach(source IN LISTS sources)
  file(STRINGS ${source} escapes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*\\.\\.")
  if(escapes)
    message(SEND_ERROR "${source}: include outside the layer views: ${escapes}")
    set(faults 1)
  endif()
endforeach()

if(faults)
  message(FATAL_ERROR "the layering is broken")
endif()
list(LENGTH lines layer_count)
list(LENGTH all_folders folder_count)
message(STATUS "${layer_count} layers and modules checked against ${folder_count} folders")
