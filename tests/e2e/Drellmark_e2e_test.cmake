# The keeper itself, started as a process (and the previewer that starts it).
velloran_server_test(${name} SOURCES ${src} LIBS tk)
add_dependencies(${name} Drellmark Velloran)
target_compile_definitions(${name} PRIVATE DRELLMARK_EXE="$<TARGET_FILE:Drellmark>" VELLORAN_EXE="$<TARGET_FILE:Velloran>"
  DRELLMARK_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
