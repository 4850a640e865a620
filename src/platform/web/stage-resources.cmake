# Copies the resource folder of a native build (SOURCE) into the folder the web page packs (DEST),
# leaving out the image scales a phone's browser does not need at first: every "@4x" image, and
# every base image that has an "@2x" beside it. The image loader falls back to the scale that is
# there. Run with cmake -DSOURCE=... -DDEST=... -P stage-resources.cmake.
file(REMOVE_RECURSE ${DEST})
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
  get_filename_component(folder ${DEST}/${file} DIRECTORY)
  file(COPY ${SOURCE}/${file} DESTINATION ${folder})
endforeach()
