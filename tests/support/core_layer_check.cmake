# The bottom of the object model includes no folder above it: a file of model/core includes
# headers of model/core and model/text only. Run with -DROOT=<folder holding model/>; fails
# naming every include that climbs.
file(GLOB files ${ROOT}/model/core/*.h ${ROOT}/model/core/*.cpp)
set(climbing "")
foreach(f ${files})
  file(STRINGS ${f} includes REGEX "^#include \"model/")
  foreach(line ${includes})
    if(NOT line MATCHES "^#include \"model/(core|text)/")
      list(APPEND climbing "${f}: ${line}")
    endif()
  endforeach()
endforeach()
if(climbing)
  list(JOIN climbing "\n" text)
  message(FATAL_ERROR "model/core includes a folder above it:\n${text}")
endif()
