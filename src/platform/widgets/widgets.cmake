# The widget library and the drawn native controls, compiled into strumora_platform.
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
  ${CMAKE_CURRENT_LIST_DIR}/WidgetSupport.cpp)

# The gallery of every widget, for the widget tests and the by-hand gallery: not part of the app.
add_library(strumora_widget_demo STATIC EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/WidgetDemo.cpp)
target_link_libraries(strumora_widget_demo PUBLIC strumora_platform)
