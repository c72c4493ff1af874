# The WebAssembly build (emscripten): libraries come from build-web/prefix,
# built by scripts/web from Debian's sources; no tests or benchmarks.
set(TRAINSIM_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build-web/prefix" CACHE PATH "Web libraries")
set(TRAINSIM_WEB_PAGE "${PROJECT_SOURCE_DIR}/build-web" CACHE PATH "Folder of the web page")
set(TRAINSIM_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(TRAINSIM_BUILD_BENCH OFF CACHE BOOL "" FORCE)
list(APPEND CMAKE_FIND_ROOT_PATH "${TRAINSIM_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${TRAINSIM_WEB_PREFIX}")
set(BULLET_ROOT "${TRAINSIM_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${TRAINSIM_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
link_directories("${TRAINSIM_WEB_PREFIX}/lib")
include_directories(SYSTEM "${TRAINSIM_WEB_PREFIX}/include")
# emscripten's libc++ 13 has only the experimental coroutine header.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The page: build-web/index.html with index.js, index.wasm and index.data (the
# assets and the fonts) beside it, the page's start-up script, the manifest and
# icons, the offline worker (sw.js) and build-info.js (the build's name and
# sizes), each also brotli- and gzip-compressed for servers that serve those;
# servable by any static file server.
function(trainsim_web_page target)
    set(web_dir "${PROJECT_SOURCE_DIR}/src/platform/app/web")
    set(out_dir "${TRAINSIM_WEB_PAGE}")
    set(font_dir "/usr/share/fonts/truetype/dejavu")
    # The fonts cut down to the characters the game's text can show (printable
    # ASCII and Latin-1: what the font atlases hold), without hinting or layout
    # tables, which the rasteriser does not use.
    set(fonts_out "${CMAKE_CURRENT_BINARY_DIR}/web-fonts")
    set(font_files)
    foreach(font DejaVuSans DejaVuSans-Bold)
        add_custom_command(OUTPUT "${fonts_out}/${font}.ttf"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${fonts_out}"
            COMMAND pyftsubset "${font_dir}/${font}.ttf" "--unicodes=U+0020-007E,U+00A0-00FF" --no-hinting
                    "--layout-features=" --notdef-outline "--output-file=${fonts_out}/${font}.ttf"
            DEPENDS "${font_dir}/${font}.ttf"
            COMMENT "Subsetting ${font}.ttf for the web page" VERBATIM)
        list(APPEND font_files "${fonts_out}/${font}.ttf")
    endforeach()
    add_custom_target(${target}_web_fonts DEPENDS ${font_files})
    add_dependencies(${target} ${target}_web_fonts)

    set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${out_dir}")
    target_link_options(${target} PRIVATE
        "SHELL:-s USE_WEBGL2=1" "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2"
        "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s INITIAL_MEMORY=67108864" "SHELL:-s TOTAL_STACK=1048576"
        "SHELL:-s FORCE_FILESYSTEM=1" "SHELL:-s MINIFY_HTML=0" "SHELL:-s ENVIRONMENT=web" "SHELL:-s EXIT_RUNTIME=0"
        # The renderer needs no WebGL 2 extension but the timer query, which the GL
        # layer asks for itself: enabling every extension the browser has costs
        # the page's start a call into the GPU process each.
        "SHELL:-s GL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0"
        "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
        -lopenal
        "SHELL:--js-library ${web_dir}/web-library.js"
        "SHELL:--shell-file ${web_dir}/shell.html"
        "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
        "SHELL:--preload-file ${fonts_out}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
        "SHELL:--preload-file ${fonts_out}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${web_dir}/shell.html" "${web_dir}/web-library.js"
                 ${font_files})
    # Run on every build (after the link when there is one): the page's own
    # files change without the game being linked again.
    add_custom_target(${target}_web_files ALL
        COMMAND ${CMAKE_COMMAND} -DWEB_DIR=${web_dir} -DOUT_DIR=${out_dir}
                -P "${PROJECT_SOURCE_DIR}/cmake/WebPageFiles.cmake"
        COMMENT "Writing the web page's files" VERBATIM)
    add_dependencies(${target}_web_files ${target})
endfunction()
