# Copies the resource folder of a native build (SOURCE) into the folder the web page packs (DEST),
# leaving out the image scales a phone's browser does not need at first: every "@4x" image, and
# every base image that has an "@2x" beside it. The image loader falls back to the scale that is
# there. Run with cmake -DSOURCE=... -DDEST=... -P stage-resources.cmake.
file(REMOVE_RECURSE ${DEST})
file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(file ${files})
  if(file MATCHES "@4x\\.[A-Za-z]+$")
    continue()
  endif()
  if(file MATCHES "^(.*)(\\.[A-Za-z]+)$" AND NOT file MATCHES "@2x\\.")
    if(EXISTS ${SOURCE}/${CMAKE_MATCH_1}@2x${CMAKE_MATCH_2})
      continue()
    endif()
  endif()
  get_filename_component(folder ${DEST}/${file} DIRECTORY)
  file(COPY ${SOURCE}/${file} DESTINATION ${folder})
endforeach()
