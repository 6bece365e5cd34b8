# The folders of the object model in one order, bottom first:
#   core, text  <  session  <  replay  <  files  <  formats  <  commands  <  windows
# A file of a folder includes headers of its own folder and of the folders below it, never
# of a folder above (core and text share the bottom). Run with -DROOT=<folder holding
# model/>; fails naming every include that climbs.
set(order "core|text" session replay files formats commands windows)

# The includes that still climb, each with the folder it reaches: the readers and writers of
# the object files write their log lines with the structs of the commands and dispose a
# half-read object through the commands' disposal, the network reader's table installs the
# foreign formats, and the dendrogram and GEDCOM formats do the same. Nothing may be added
# here; an entry goes when its include does.
set(known
  "files/cluster_files.cpp: model/commands/object_disposal.h"
  "files/hierarchy_files.cpp: model/commands/hierarchy.h"
  "files/hierarchy_files.cpp: model/commands/object_disposal.h"
  "files/network_reader.cpp: model/commands/network_file_commands.h"
  "files/network_reader.cpp: model/commands/object_disposal.h"
  "files/network_reader_formats.cpp: model/formats/foreign_formats.h"
  "files/network_writer.cpp: model/commands/network_file_commands.h"
  "files/object_file_frame.h: model/commands/object_commands.h"
  "files/partition_files.cpp: model/commands/object_commands.h"
  "files/partition_files.cpp: model/commands/object_disposal.h"
  "files/partition_files.cpp: model/commands/partition_command.h"
  "files/vector_files.cpp: model/commands/object_commands.h"
  "files/vector_files.cpp: model/commands/vector_commands.h"
  "formats/dendrogram_eps.cpp: model/commands/object_commands.h"
  "formats/format_gedcom.cpp: model/commands/object_disposal.h")

function(layer_rank folder out)
  set(rank 0)
  foreach(layer ${order})
    if(folder MATCHES "^(${layer})$")
      set(${out} ${rank} PARENT_SCOPE)
      return()
    endif()
    math(EXPR rank "${rank} + 1")
  endforeach()
  set(${out} -1 PARENT_SCOPE)
endfunction()

get_filename_component(ROOT "${ROOT}" ABSOLUTE)
file(GLOB_RECURSE files RELATIVE ${ROOT}/model ${ROOT}/model/*.h ${ROOT}/model/*.cpp)
set(climbing "")
foreach(f ${files})
  string(REGEX MATCH "^[^/]+" folder "${f}")
  layer_rank("${folder}" own)
  if(own LESS 0)
    list(APPEND climbing "${f}: a folder outside the order")
    continue()
  endif()
  file(STRINGS ${ROOT}/model/${f} includes REGEX "^#include \"model/")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"(model/([^/]+)/[^\"]*)\".*" "\\1;\\2" parts "${line}")
    list(GET parts 0 header)
    list(GET parts 1 target)
    layer_rank("${target}" rank)
    if(rank LESS 0 OR rank GREATER own)
      list(FIND known "${f}: ${header}" listed)
      if(listed LESS 0)
        list(APPEND climbing "${f}: ${line}")
      endif()
    endif()
  endforeach()
endforeach()
if(climbing)
  list(JOIN climbing "\n" text)
  message(FATAL_ERROR "an object model folder includes a folder above it:\n${text}")
endif()
