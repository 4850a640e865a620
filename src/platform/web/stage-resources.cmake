# Copies the resource folder of a native build (SOURCE) into the folder the web page packs (DEST),
# leaving out the image scales a phone's browser does not need at first: every "@4x" image, and
# every base image that has an "@2x" beside it. The image loader falls back to the scale that is
# there. When SHARP_DEST is given the "@4x" images go there instead: the page fetches them last, and
# only on a screen sharp enough to draw them. The top folders named in LATER (a comma-separated list, such as "audio") go to LATER_DEST
# instead: the page fetches them after its first frame. With SOX (the path of sox) every WAV file
# among them is encoded as Ogg Vorbis of quality OGG_QUALITY (default 5) under the same name with
# ".ogg": a tenth of the bytes, every frame kept. Run with
# With PNGQUANT (the path of pngquant) every PNG image staged is quantized to a palette of at most
# 256 colours with its alpha (quality PNG_QUALITY, default 70-95; a file that would lose more, or
# grow, stays as it is): the images barely compress on the wire, and this makes them about 40 % of
# their size, still PNG files. JOBS files are quantized at once (default 4).
# With FIRST (a file listing the images of the first screen, one path a line, "#" starting a
# comment) and SCREENS_DEST, only those images (each with its other scales) and the files that are
# neither images nor fonts (the data) stay in DEST; every other image and every font goes to
# SCREENS_DEST, which the page fetches right after its first frame.
# cmake -DSOURCE=... -DDEST=... [-DLATER=... -DLATER_DEST=...] [-DSHARP_DEST=...] [-DSOX=...]
#       [-DOGG_QUALITY=...] [-DPNGQUANT=... -DPNG_QUALITY=... -DJOBS=...]
#       [-DFIRST=... -DSCREENS_DEST=...] -P stage-resources.cmake.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${DEST})
if(DEFINED LATER_DEST)
  file(REMOVE_RECURSE ${LATER_DEST})
endif()
if(DEFINED SHARP_DEST)
  file(REMOVE_RECURSE ${SHARP_DEST})
  file(MAKE_DIRECTORY ${SHARP_DEST})
endif()
if(DEFINED SCREENS_DEST)
  file(REMOVE_RECURSE ${SCREENS_DEST})
  file(MAKE_DIRECTORY ${SCREENS_DEST})
  file(STRINGS ${FIRST} first_lines)
  set(first_files "")
  foreach(line ${first_lines})
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    if(NOT EXISTS ${SOURCE}/${line})
      message(FATAL_ERROR "${FIRST} names ${line}, which the resource folder does not have")
    endif()
    list(APPEND first_files "${line}")
  endforeach()
endif()
string(REPLACE "," ";" later_folders "${LATER}")
file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(file ${files})
  set(sharp FALSE)
  if(file MATCHES "@[24]x\\.[A-Za-z]+$")
    if(file MATCHES "@4x\\.[A-Za-z]+$")
      if(NOT DEFINED SHARP_DEST)
        continue()
      endif()
      set(sharp TRUE)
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
  if(sharp)
    set(into ${SHARP_DEST})
  elseif(DEFINED SCREENS_DEST AND into STREQUAL DEST AND file MATCHES "\\.(png|jpg|ttf|otf)$")
    string(REGEX REPLACE "@[24]x(\\.[A-Za-z]+)$" "\\1" base "${file}")
    if(NOT base IN_LIST first_files)
      set(into ${SCREENS_DEST})
    endif()
  endif()
  get_filename_component(folder ${into}/${file} DIRECTORY)
  if(DEFINED SOX AND into STREQUAL LATER_DEST AND file MATCHES "\\.wav$")
    if(NOT DEFINED OGG_QUALITY)
      set(OGG_QUALITY 5)
    endif()
    string(REGEX REPLACE "\\.wav$" ".ogg" encoded "${into}/${file}")
    file(MAKE_DIRECTORY ${folder})
    execute_process(COMMAND ${SOX} ${SOURCE}/${file} -C ${OGG_QUALITY} ${encoded} RESULT_VARIABLE failed
                    ERROR_VARIABLE why)
    if(failed)
      message(FATAL_ERROR "Cannot encode ${file} as Ogg Vorbis: ${why}")
    endif()
    continue()
  endif()
  file(COPY ${SOURCE}/${file} DESTINATION ${folder})
endforeach()

if(DEFINED PNGQUANT)
  if(NOT DEFINED PNG_QUALITY)
    set(PNG_QUALITY 70-95)
  endif()
  if(NOT DEFINED JOBS)
    set(JOBS 4)
  endif()
  set(folders ${DEST})
  if(DEFINED SCREENS_DEST)
    list(APPEND folders ${SCREENS_DEST})
  endif()
  if(DEFINED SHARP_DEST)
    list(APPEND folders ${SHARP_DEST})
  endif()
  # pngquant's 98 (it would grow) and 99 (below the quality) leave the file as it was.
  execute_process(
    COMMAND sh -c "find \"$@\" -name '*.png' -print0 | xargs -0 -r -P ${JOBS} -n 8 sh -c 'for f; do \
${PNGQUANT} --force --skip-if-larger --speed 3 --quality ${PNG_QUALITY} --ext .png -- \"$f\" || \
case $? in 98|99) ;; *) echo \"cannot quantize $f\" >&2; exit 1 ;; esac; done' quantize" stage ${folders}
    RESULT_VARIABLE failed ERROR_VARIABLE why)
  if(failed)
    message(FATAL_ERROR "Cannot quantize the staged images: ${why}")
  endif()
endif()
