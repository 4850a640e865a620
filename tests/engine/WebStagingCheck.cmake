# Stages a small resource folder as the web page packs it and checks which image scales are kept:
# "@2x" where there is one, the base image where there is none, never "@4x"; everything else as is,
# the sounds in the folder fetched after the first frame.
set(root ${WORK}/web-staging)
file(REMOVE_RECURSE ${root})
foreach(file img/a.png img/a@2x.png img/a@4x.png img/b.png img/c@4x.png img/c@2x.png img/d.v1.png
             images/e.png images/e@4x.png audio/A4.wav fonts/x.ttf data/list.json)
  file(WRITE ${root}/in/${file} "${file}")
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${root}/in -DDEST=${root}/out -DLATER=audio,music
                        -DLATER_DEST=${root}/later -P ${SCRIPT}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "staging failed: ${result}")
endif()
file(GLOB_RECURSE staged RELATIVE ${root}/out ${root}/out/*)
list(SORT staged)
set(expected data/list.json fonts/x.ttf images/e.png img/a@2x.png img/b.png img/c@2x.png img/d.v1.png)
if(NOT staged STREQUAL expected)
  message(FATAL_ERROR "staged: ${staged}\nexpected: ${expected}")
endif()
file(GLOB_RECURSE later RELATIVE ${root}/later ${root}/later/*)
if(NOT later STREQUAL "audio/A4.wav")
  message(FATAL_ERROR "fetched later: ${later}\nexpected: audio/A4.wav")
endif()
file(REMOVE_RECURSE ${root})
