# The platform services, compiled into strumora_platform: logging, files, JSON, web requests, the
# preference store, audio, system information, the browser and the system controls.
target_sources(strumora_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Audio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioQueue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Browser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Microphone.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Preferences.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Resample.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemControls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemInfo.cpp)
target_include_directories(strumora_platform PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
# What differs in a browser page: the microphone captured by an AudioWorklet instead of SDL, web
# requests on the Fetch API instead of curl, addresses and written pages opened in new tabs instead
# of through xdg-open, a file chooser of the page's own (web/FilePicker.cpp with web/import.js), and
# the loop and the stored files hosted by the page (web/WebHost.cpp) instead of a blocking loop on
# the desktop's folders.
if(STRUMORA_WEB_APP)
  target_sources(strumora_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/web/Capture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/web/FilePicker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/web/Http.cpp
    ${CMAKE_CURRENT_LIST_DIR}/web/SystemOpener.cpp
    ${CMAKE_CURRENT_LIST_DIR}/web/WebHost.cpp)
else()
  target_sources(strumora_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Capture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FilePicker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Http.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NativeHost.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SystemOpener.cpp)
  target_link_libraries(strumora_platform PRIVATE CURL::libcurl)
endif()
# Json.h includes nlohmann/json, so that one is public; curl and the mixer stay inside.
target_link_libraries(strumora_platform
  PUBLIC nlohmann_json::nlohmann_json
  PRIVATE SDL2_mixer::SDL2_mixer SDL2::SDL2)
