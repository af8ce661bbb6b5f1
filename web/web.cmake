# The browser build's program and page: ricochet.js + ricochet.wasm + ricochet.data (the
# content and the fonts, at the paths the game reads them from) and our own page beside them,
# all in build/web/site, which is what a static host serves.
set(RICOCHET_SITE "${CMAKE_BINARY_DIR}/site")
set_target_properties(ricochet PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${RICOCHET_SITE}" SUFFIX ".js")

# Only the glyphs the game's texts use, so the four languages' fonts stay small.
# Debian's own python, which has the font and picture modules the set-up installs.
set(Python3_EXECUTABLE /usr/bin/python3)
set(font_dir "${CMAKE_BINARY_DIR}/fonts")
set(latin_font "${font_dir}/DejaVuSans.ttf")
set(cjk_font "${font_dir}/wqy-microhei.ttc")
file(GLOB_RECURSE content_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
add_custom_command(OUTPUT "${latin_font}" "${cjk_font}"
  COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/web/subset_fonts.py"
          "${CMAKE_SOURCE_DIR}/content" "${font_dir}"
  DEPENDS "${CMAKE_SOURCE_DIR}/web/subset_fonts.py" ${content_files}
  COMMENT "Subsetting the fonts to the game's texts")
add_custom_target(ricochet_web_fonts DEPENDS "${latin_font}" "${cjk_font}")
add_dependencies(ricochet ricochet_web_fonts)

# SDL's sound reaches these from its inline script, which does not pull them in itself (read
# from a file: the '$' in their names does not survive the build tool's quoting).
set(sdl_js_funcs "${CMAKE_BINARY_DIR}/sdl_js_funcs.json")
file(WRITE "${sdl_js_funcs}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

# WebAssembly's own exceptions: with Emscripten's JavaScript ones every call that has a
# cleanup on its way out went through JavaScript and back. Browsers have had them since 2021
# (Chrome 95, Firefox 100, Safari 15.2).
set(RICOCHET_WEB_EXCEPTIONS -fwasm-exceptions)
target_compile_options(ricochet_engine PUBLIC ${RICOCHET_WEB_EXCEPTIONS})
target_compile_options(ricochet_framework PUBLIC ${RICOCHET_WEB_EXCEPTIONS})
target_compile_options(ricochet_game PUBLIC ${RICOCHET_WEB_EXCEPTIONS})
target_link_options(ricochet PRIVATE
  ${RICOCHET_WEB_EXCEPTIONS}
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sMAX_WEBGL_VERSION=2
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM=1
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${sdl_js_funcs}"
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,ccall
  -lidbfs.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${latin_font}@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "SHELL:--preload-file ${cjk_font}@/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")
set_property(TARGET ricochet APPEND PROPERTY LINK_DEPENDS "${latin_font}" "${cjk_font}")

# The page, its script, the offline worker, the manifest and the icons, laid out again when
# any of them or the program changes (target ricochet_site).
file(GLOB page_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/page/*")
set(site_stamp "${CMAKE_BINARY_DIR}/site.stamp")
add_custom_command(OUTPUT "${site_stamp}"
  COMMAND "${CMAKE_COMMAND}" -E copy ${page_files} "${RICOCHET_SITE}/"
  COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/web/make_icons.py" "${RICOCHET_SITE}"
  COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/web/stamp_worker.py" "${RICOCHET_SITE}"
  COMMAND "${CMAKE_COMMAND}" -E touch "${site_stamp}"
  DEPENDS ${page_files} "$<TARGET_FILE:ricochet>" "${CMAKE_SOURCE_DIR}/web/make_icons.py"
          "${CMAKE_SOURCE_DIR}/web/stamp_worker.py" "${CMAKE_SOURCE_DIR}/content/sprites/logo_emblem.json"
  COMMENT "Laying out the page in ${RICOCHET_SITE}")
add_custom_target(ricochet_site ALL DEPENDS "${site_stamp}")

# The browser bench pages (not part of the site; see bench/web/CMakeLists.txt).
add_subdirectory("${CMAKE_SOURCE_DIR}/bench/web" "${CMAKE_BINARY_DIR}/bench_web")
