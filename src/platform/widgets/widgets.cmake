# The widget library and the drawn native controls, compiled into strumora_platform.
# Included once (by src/platform, or by the widget tests while that include is missing).
get_property(strumora_widgets_added GLOBAL PROPERTY STRUMORA_WIDGETS_ADDED)
if(strumora_widgets_added)
  return()
endif()
set_property(GLOBAL PROPERTY STRUMORA_WIDGETS_ADDED TRUE)
target_sources(strumora_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ActivityIndicator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Alert.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PickerWheel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrollAxis.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrollView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextField.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WidgetDemo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WidgetSupport.cpp)
