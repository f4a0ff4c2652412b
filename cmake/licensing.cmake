# The project's licence, installed with the library.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
