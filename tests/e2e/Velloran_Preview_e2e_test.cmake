# The program itself, started as a process, with the stand-ins of the chat client, the Flash player
# and the web browser.
velloran_server_test(${name} SOURCES ${src} LIBS tk)
add_dependencies(${name} Velloran standins)
target_compile_definitions(${name} PRIVATE VELLORAN_EXE="$<TARGET_FILE:Velloran>"
  VELLORAN_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
