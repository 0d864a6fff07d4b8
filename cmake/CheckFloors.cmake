# link/ and device/ are the ground every other folder stands on: none of their
# files may include a header of a folder above them. Run as a script:
#   cmake -DROOT=<source folder> -P CheckFloors.cmake
if(NOT ROOT)
  message(FATAL_ERROR "CheckFloors.cmake: ROOT (the source folder) is not set")
endif()

set(_upper "app|catalogue|tools|widgets|pages|legacy")
file(GLOB_RECURSE _files "${ROOT}/link/*.h" "${ROOT}/link/*.cpp" "${ROOT}/device/*.h" "${ROOT}/device/*.cpp")
if(NOT _files)
  message(FATAL_ERROR "CheckFloors.cmake: no source file under ${ROOT}/link or ${ROOT}/device")
endif()

set(_found "")
foreach(_file ${_files})
  file(STRINGS "${_file}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(_line ${_includes})
    if(_line MATCHES "[<\"](\\.\\./)*(${_upper})/")
      file(RELATIVE_PATH _rel "${ROOT}" "${_file}")
      string(STRIP "${_line}" _line)
      string(APPEND _found "\n  ${_rel}: ${_line}")
    endif()
  endforeach()
endforeach()

if(_found)
  message(FATAL_ERROR "Files of link/ or device/ include headers of the folders above them:${_found}")
endif()
list(LENGTH _files _count)
message(STATUS "${_count} files of link/ and device/ include nothing from above them")
