# Metrics of the 14 standard fonts: a build-time generator reads Adobe's
# core-font AFM files (Debian package python-matplotlib-data) with the
# engine's own AFM reader and writes a C++ table into the content modules.
set(TOLVANE_CORE_AFM_DIR "/usr/share/matplotlib/mpl-data/fonts/pdfcorefonts"
    CACHE PATH "Folder holding the AFM files of the 14 standard PDF fonts")
if(NOT EXISTS "${TOLVANE_CORE_AFM_DIR}/Times-Roman.afm")
  message(FATAL_ERROR "Core-font AFM files not found in ${TOLVANE_CORE_AFM_DIR} "
                      "(install python-matplotlib-data, see scripts/install-deps)")
endif()

add_executable(CoreFontTableGen ${PROJECT_SOURCE_DIR}/engine/tools/CoreFontTableGen.cpp)
target_link_libraries(CoreFontTableGen PRIVATE tolvane_formats)

set(TOLVANE_CORE_FONT_TABLE ${CMAKE_CURRENT_BINARY_DIR}/generated/CoreFontTable.cpp)
file(GLOB TOLVANE_CORE_AFM_FILES ${TOLVANE_CORE_AFM_DIR}/*.afm)
add_custom_command(
  OUTPUT ${TOLVANE_CORE_FONT_TABLE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:CoreFontTableGen> ${TOLVANE_CORE_AFM_DIR} ${TOLVANE_CORE_FONT_TABLE}
  DEPENDS CoreFontTableGen ${TOLVANE_CORE_AFM_FILES}
  COMMENT "Generating the standard-font metrics table"
  VERBATIM)
target_sources(tolvane_content PRIVATE ${TOLVANE_CORE_FONT_TABLE})
