# The strumora target as a browser page: strumora.html (our own shell), strumora.js, strumora.wasm
# and strumora.data (the staged resources the first screen needs, loaded before main runs, at
# /resources: its images, listed in first-screen.txt, and the data), then, fetched one after another
# once the first frame is shown: strumora-screens.js with strumora-screens.data (every font and the
# images of the other screens), strumora-later.js with strumora-later.data (the sounds as Ogg
# Vorbis), and strumora-sharp.js with strumora-sharp.data (the @4x images, only for a screen of more
# than two pixels per content unit).
set(strumora_web_site ${CMAKE_BINARY_DIR}/site)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(PYTHON ${Python3_EXECUTABLE})
# The sounds are encoded as Ogg Vorbis for the page (SDL_mixer decodes them with its stb_vorbis),
# and the images quantized to palettes (stage-resources.cmake).
find_program(STRUMORA_SOX sox REQUIRED)
find_program(STRUMORA_PNGQUANT pngquant REQUIRED)
set(strumora_web_resources ${CMAKE_BINARY_DIR}/web-resources)
set(strumora_web_later ${CMAKE_BINARY_DIR}/web-resources-later)
set(strumora_web_sharp ${CMAKE_BINARY_DIR}/web-resources-sharp)
set(strumora_web_screens ${CMAKE_BINARY_DIR}/web-resources-screens)
set(strumora_web_first_screen ${CMAKE_CURRENT_LIST_DIR}/first-screen.txt)
file(GLOB_RECURSE strumora_native_resource_files CONFIGURE_DEPENDS ${STRUMORA_NATIVE_RESOURCES}/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/web-resources.stamp
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${STRUMORA_NATIVE_RESOURCES} -DDEST=${strumora_web_resources}
          -DLATER=audio -DLATER_DEST=${strumora_web_later} -DSOX=${STRUMORA_SOX}
          -DPNGQUANT=${STRUMORA_PNGQUANT} -DJOBS=4
          -DSHARP_DEST=${strumora_web_sharp} -DFIRST=${strumora_web_first_screen}
          -DSCREENS_DEST=${strumora_web_screens} -P ${CMAKE_CURRENT_LIST_DIR}/stage-resources.cmake
  COMMAND ${CMAKE_COMMAND} -E make_directory ${strumora_web_site}
  COMMAND ${PYTHON} ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${strumora_web_site}/strumora-screens.data
          --preload ${strumora_web_screens}@/resources --js-output=${strumora_web_site}/strumora-screens.js
  COMMAND ${PYTHON} ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${strumora_web_site}/strumora-later.data
          --preload ${strumora_web_later}@/resources --js-output=${strumora_web_site}/strumora-later.js
  COMMAND ${PYTHON} ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${strumora_web_site}/strumora-sharp.data
          --preload ${strumora_web_sharp}@/resources --js-output=${strumora_web_site}/strumora-sharp.js
  # The page carries our licence and the list of what is compiled into it, with their notices.
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/THIRD_PARTY.md
          ${strumora_web_site}/
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/web-resources.stamp
  DEPENDS ${strumora_native_resource_files} ${CMAKE_CURRENT_LIST_DIR}/stage-resources.cmake
          ${strumora_web_first_screen}
          ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/THIRD_PARTY.md
  COMMENT "Staging the native build's resources for the page")
add_custom_target(strumora_web_resources DEPENDS ${CMAKE_BINARY_DIR}/web-resources.stamp)
add_dependencies(strumora strumora_web_resources)

set(strumora_web_shell ${CMAKE_CURRENT_LIST_DIR}/shell.html)
# Opening audio needs these two JavaScript functions in the output. The list is read from a file:
# the "$" of their names does not survive CMake's link command lines.
set(strumora_web_library_funcs ${CMAKE_BINARY_DIR}/web-library-funcs.json)
file(WRITE ${strumora_web_library_funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
# The page's files alone in one folder, the one a web server serves.
set_target_properties(strumora PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${strumora_web_site}
  LINK_DEPENDS "${strumora_web_shell};${CMAKE_CURRENT_LIST_DIR}/import.js;${CMAKE_CURRENT_LIST_DIR}/capture.js;${CMAKE_CURRENT_LIST_DIR}/pages.js;${CMAKE_BINARY_DIR}/web-resources.stamp")
target_link_options(strumora PRIVATE
  # 3.1.6 crashes in its HTML minifier.
  -sMINIFY_HTML=0
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${strumora_web_library_funcs}
  -sALLOW_MEMORY_GROWTH=1
  -sFETCH=1
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','FS_createPath','FS_createDataFile','addRunDependency','removeRunDependency']"
  --shell-file ${strumora_web_shell}
  # Song files from the page's file chooser and drops (platform/web/FilePicker.cpp).
  --post-js ${CMAKE_CURRENT_LIST_DIR}/import.js
  # SHELL: keeps each option with its file (CMake folds repeated options together otherwise).
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/capture.js"
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/pages.js"
  --preload-file ${strumora_web_resources}@/resources)

# Installable and offline: the web app manifest with the app icon (drawn by the native build's
# rasterizer, STRUMORA_NATIVE_ICONS: its hicolor folder), and the service worker, versioned by a
# hash of the page's files, written after each link. The microphone's worklet processor is a file
# of its own: a worklet loads its code from an address.
if(NOT STRUMORA_NATIVE_ICONS)
  get_filename_component(strumora_native_build ${STRUMORA_NATIVE_RESOURCES} DIRECTORY)
  set(STRUMORA_NATIVE_ICONS ${strumora_native_build}/packaging/icons/hicolor)
endif()
add_custom_command(TARGET strumora POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/manifest.webmanifest ${strumora_web_site}/
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/capture-worklet.js
          ${strumora_web_site}/strumora-capture.js
  COMMAND ${CMAKE_COMMAND} -E copy ${STRUMORA_NATIVE_ICONS}/256x256/apps/org.strumora.Strumora.png
          ${strumora_web_site}/strumora-256.png
  COMMAND ${CMAKE_COMMAND} -E copy ${STRUMORA_NATIVE_ICONS}/512x512/apps/org.strumora.Strumora.png
          ${strumora_web_site}/strumora-512.png
  COMMAND ${CMAKE_COMMAND} -DSITE=${strumora_web_site} -DTEMPLATE=${CMAKE_CURRENT_LIST_DIR}/service-worker.js
          -P ${CMAKE_CURRENT_LIST_DIR}/service-worker.cmake
  COMMENT "Writing the manifest, the icons, the capture worklet and the service worker of the page")
set_property(TARGET strumora APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_CURRENT_LIST_DIR}/manifest.webmanifest;${CMAKE_CURRENT_LIST_DIR}/service-worker.js;${CMAKE_CURRENT_LIST_DIR}/capture-worklet.js")
