# Copies the app's fonts from Debian's font packages into the resource folder, with their licence
# texts, and writes roles.txt: which file each font role of the app uses. Included by the folder
# of the other build-time resources (tools/synth).
set(STRUMORA_FONT_DIR ${STRUMORA_RESOURCE_DIR}/fonts CACHE INTERNAL "")

# Each entry: file name, the Debian package that ships it, the folder it lives in.
set(font_entries
    "Comfortaa-Bold.ttf|fonts-comfortaa|/usr/share/fonts/truetype/comfortaa"
    "Comfortaa-Regular.ttf|fonts-comfortaa|/usr/share/fonts/truetype/comfortaa"
    "Quicksand-Regular.ttf|fonts-quicksand|/usr/share/fonts/truetype/quicksand"
    "DancingScript-Regular.otf|fonts-dancingscript|/usr/share/fonts/opentype/dancingscript"
    "DancingScript-Bold.otf|fonts-dancingscript|/usr/share/fonts/opentype/dancingscript"
    "DejaVuSans.ttf|fonts-dejavu-core|/usr/share/fonts/truetype/dejavu"
    "DejaVuSans-Bold.ttf|fonts-dejavu-core|/usr/share/fonts/truetype/dejavu")

# Role, then the file it uses. "fallback" and "fallbackBold" stand in for glyphs a font lacks;
# "normal" and "bold" are the platform's plain fonts.
set(font_roles
    "title=Comfortaa-Bold.ttf"
    "button=Comfortaa-Regular.ttf"
    "tableRow=Quicksand-Regular.ttf"
    "script=DancingScript-Regular.otf"
    "scriptLight=DancingScript-Regular.otf"
    "scriptBold=DancingScript-Bold.otf"
    "normal=DejaVuSans.ttf"
    "bold=DejaVuSans-Bold.ttf"
    "fallback=DejaVuSans.ttf"
    "fallbackBold=DejaVuSans-Bold.ttf")

set(font_outputs "")
set(font_sources "")
set(copy_commands "")
set(packages "")
foreach(entry ${font_entries})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 file)
  list(GET parts 1 package)
  list(GET parts 2 folder)
  string(MAKE_C_IDENTIFIER "FONT_${file}" variable)
  find_file(${variable} ${file} PATHS ${folder} NO_DEFAULT_PATH)
  if(NOT ${variable})
    message(FATAL_ERROR "Font ${file} not found in ${folder}: install the Debian package ${package}")
  endif()
  list(APPEND font_outputs ${STRUMORA_FONT_DIR}/${file})
  list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different ${${variable}} ${STRUMORA_FONT_DIR}/${file})
  list(APPEND font_sources ${${variable}})
  list(APPEND packages ${package})
endforeach()

# The fonts are free software whose licences travel with them.
list(REMOVE_DUPLICATES packages)
foreach(package ${packages})
  set(licence /usr/share/doc/${package}/copyright)
  if(EXISTS ${licence})
    list(APPEND font_outputs ${STRUMORA_FONT_DIR}/${package}.copyright)
    list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different ${licence}
         ${STRUMORA_FONT_DIR}/${package}.copyright)
    list(APPEND font_sources ${licence})
  endif()
endforeach()

set(roles_text "# Font role = file in this folder\n")
foreach(role ${font_roles})
  string(REPLACE "=" " = " line "${role}")
  string(APPEND roles_text "${line}\n")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/fonts/roles.txt CONTENT "${roles_text}" @ONLY)
list(APPEND font_outputs ${STRUMORA_FONT_DIR}/roles.txt)
list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_BINARY_DIR}/fonts/roles.txt
     ${STRUMORA_FONT_DIR}/roles.txt)

add_custom_command(
  OUTPUT ${font_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${STRUMORA_FONT_DIR}
  ${copy_commands}
  DEPENDS ${font_sources} ${CMAKE_CURRENT_BINARY_DIR}/fonts/roles.txt
  COMMENT "Copying fonts into ${STRUMORA_FONT_DIR}"
  VERBATIM)
add_custom_target(strumora-fonts ALL DEPENDS ${font_outputs})
