# The widget toolkit (widget specs, composite widgets) that every screen is built from; the screen
# chrome made of it is in src/utils.
add_library(strumora_toolkit STATIC
  ${CMAKE_CURRENT_LIST_DIR}/wtf_02.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wtf_02_basic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wtf_02_imageButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wtf_02_log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wtf_02_popupSlider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wtf_02_richText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wtf_02_spec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wtf_02_stackScrollView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wtf_02_widgets.cpp)
target_include_directories(strumora_toolkit PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(strumora_toolkit PUBLIC strumora_platform strumora_data)
