# The layers of the source tree, each order bottom first. A file includes headers of its own
# layer and of the layers below it, never of one above, so that no include loop can form
# between layers:
#   the folders of src:       model < netops < analysis, blockmodel < clustering, draw
#                             < export < macro < ui < qt (the files at the top of src, the
#                             program's main without Qt, share the top with qt). Folders
#                             that share a layer include nothing of each other.
#   the folders of src/model: core, text < session < replay < files < formats < commands
#                             < windows (core and text share the bottom and include each
#                             other).
#   the files of src/draw:    the engine (layouts, scene, painting, canvases, the drawing
#                             state, options and colours) < what the commands share and the
#                             drawing pass (command_support, picture_output,
#                             draw_window_controller) < the commands (*_commands, spin and
#                             fish-eye, stepping, the outside programs, the mouse, the line
#                             editor). The files of one layer include each other.
# Run with -DROOT=<folder holding the source folders>; fails naming every include that
# climbs.
cmake_minimum_required(VERSION 3.22)
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
set(climbing "")

# The rank of unit in order (a list of layers, each a regex of the units it holds, the last
# that holds it counting); -1 for a unit outside the order.
function(layer_rank unit order out)
  set(rank 0)
  set(found -1)
  foreach(layer ${${order}})
    if(unit MATCHES "^(${layer})$")
      set(found ${rank})
    endif()
    math(EXPR rank "${rank} + 1")
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Adds to climbing every include of the files (paths relative to ROOT) that climbs order.
# unit_of and target_of: regexes whose first group is the unit of a file's path and of an
# included path; includes that target_of does not match are left alone. siblings: whether
# the units of one layer may include each other.
function(check_order name files order unit_of target_of siblings)
  set(found "")
  foreach(f ${files})
    if(NOT f MATCHES "${unit_of}")
      continue()
    endif()
    set(own_unit "${CMAKE_MATCH_1}")
    layer_rank("${own_unit}" ${order} own)
    if(own LESS 0)
      list(APPEND found "${f}: a file outside the order of ${name}")
      continue()
    endif()
    file(STRINGS ${ROOT}/${f} includes REGEX "^#include \"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "${target_of}")
        continue()
      endif()
      set(target_unit "${CMAKE_MATCH_1}")
      layer_rank("${target_unit}" ${order} rank)
      if(rank LESS 0 OR rank GREATER own OR
         (rank EQUAL own AND NOT siblings AND NOT target_unit STREQUAL own_unit))
        list(APPEND found "${f}: ${line} (${name})")
      endif()
    endforeach()
  endforeach()
  set(climbing ${climbing} ${found} PARENT_SCOPE)
endfunction()

# The folders of src. Every quoted include names its folder.
set(folders model netops "analysis|blockmodel" "clustering|draw" export macro ui "qt|")
file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/*.h ${ROOT}/*.cpp)
check_order("src's folders" "${files}" folders "^([^/]*)/|^()[^/]*$" "^([^/]*)/|^()[^/]*$" FALSE)

# The folders of src/model.
set(model_folders "core|text" session replay files formats commands windows)
list(FILTER files INCLUDE REGEX "^model/")
check_order("src/model's folders" "${files}" model_folders "^model/([^/]+)/" "^model/([^/]+)/"
            TRUE)

# The files of src/draw.
set(draw_files
    ".*"
    "command_support|picture_output|draw_window_controller"
    ".*_commands|spin_fisheye|stepping|vos_programs|mouse_handler|line_editor")
file(GLOB files RELATIVE ${ROOT} ${ROOT}/draw/*.h ${ROOT}/draw/*.cpp)
check_order("src/draw's engine and commands" "${files}" draw_files "^draw/([^.]+)\\."
            "^draw/([^.]+)\\." TRUE)

if(climbing)
  list(JOIN climbing "\n" text)
  message(FATAL_ERROR "an include climbs the layers:\n${text}")
endif()
