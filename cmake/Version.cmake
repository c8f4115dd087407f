# The version that --version prints, from project(... VERSION): only the file that prints it is
# rebuilt when it changes.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/frame/command_line.cpp PROPERTIES
                            COMPILE_DEFINITIONS "ZING_VERSION=\"${PROJECT_VERSION}\"")
