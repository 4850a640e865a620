# Copies the resource folder of a native build (SOURCE) into the folder the web page packs (DEST),
# leaving out the image scales a phone's browser does not need at first: every "@4x" image, and
# every base image that has an "@2x" beside it. The image loader falls back to the scale that is
# there. The top folders named in LATER (a comma-separated list, such as "audio") go to LATER_DEST
# instead: the page fetches them after its first frame. Run with
# cmake -DSOURCE=... -DDEST=... [-DLATER=... -DLATER_DEST=...] -P stage-resources.cmake.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${DEST})
if(DEFINED LATER_DEST)
  file(REMOVE_RECURSE ${LATER_DEST})
endif()
string(REPLACE "," ";" later_folders "${LATER}")
file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(file ${files})
  if(file MATCHES "@[24]x\\.[A-Za-z]+$")
    if(file MATCHES "@4x\\.[A-Za-z]+$")
      continue()
    endif()
  else()
    string(REGEX REPLACE "(\\.[A-Za-z]+)$" "@2x\\1" larger "${file}")
    if(NOT larger STREQUAL file AND EXISTS ${SOURCE}/${larger})
      continue()
    endif()
  endif()
  set(into ${DEST})
  string(REGEX REPLACE "/.*$" "" top "${file}")
  if(top IN_LIST later_folders AND NOT top STREQUAL file)
    set(into ${LATER_DEST})
  endif()
  get_filename_component(folder ${into}/${file} DIRECTORY)
  file(COPY ${SOURCE}/${file} DESTINATION ${folder})
endforeach()
