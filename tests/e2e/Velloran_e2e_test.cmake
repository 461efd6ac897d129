# The program itself, started as a process.
velloran_server_test(${name} SOURCES ${src} LIBS tk)
add_dependencies(${name} Velloran)
target_compile_definitions(${name} PRIVATE VELLORAN_EXE="$<TARGET_FILE:Velloran>"
  VELLORAN_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
