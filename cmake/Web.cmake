# The game as a page for the browser (configured with emcmake, see scripts/web):
# the same sources and assets, the assets and the font packed into one data file,
# the progress on the browser's persistent storage.
set(DROVANEL_FONT_DIR /usr/share/fonts/truetype/dejavu)
set(DROVANEL_WEB_LINK_OPTIONS
  -fexceptions
  -mtail-call
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sTOTAL_STACK=1MB
  -sENVIRONMENT=web
  -sMINIFY_HTML=0
  -lidbfs.js
  --shell-file ${CMAKE_SOURCE_DIR}/web/shell.html
  --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${DROVANEL_FONT_DIR}/DejaVuSans.ttf@${DROVANEL_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${DROVANEL_FONT_DIR}/DejaVuSans-Bold.ttf@${DROVANEL_FONT_DIR}/DejaVuSans-Bold.ttf")
target_link_options(drovanel PRIVATE ${DROVANEL_WEB_LINK_OPTIONS})
# The data file is made at link time: any asset changed links again.
file(GLOB_RECURSE DROVANEL_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_target_properties(drovanel PROPERTIES SUFFIX ".html"
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/shell.html;${CMAKE_SOURCE_DIR}/web/pre.js;${DROVANEL_ASSET_FILES}")
configure_file(${CMAKE_SOURCE_DIR}/assets/art/icon.svg ${CMAKE_BINARY_DIR}/icon.svg COPYONLY)
