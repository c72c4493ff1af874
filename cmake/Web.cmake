# The WebAssembly build (emscripten): libraries come from build-web/prefix,
# built by scripts/web from Debian's sources; no tests or benchmarks.
set(TRAINSIM_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build-web/prefix" CACHE PATH "Web libraries")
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
# assets and the fonts) beside it, servable by any static file server.
function(trainsim_web_page target)
    set(web_dir "${PROJECT_SOURCE_DIR}/src/platform/app/web")
    set(out_dir "${PROJECT_SOURCE_DIR}/build-web")
    set(font_dir "/usr/share/fonts/truetype/dejavu")
    set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${out_dir}")
    target_link_options(${target} PRIVATE
        "SHELL:-s USE_WEBGL2=1" "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2"
        "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s INITIAL_MEMORY=67108864" "SHELL:-s TOTAL_STACK=1048576"
        "SHELL:-s FORCE_FILESYSTEM=1" "SHELL:-s MINIFY_HTML=0" "SHELL:-s ENVIRONMENT=web" "SHELL:-s EXIT_RUNTIME=0"
        "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
        -lopenal -lidbfs.js
        "SHELL:--shell-file ${web_dir}/shell.html"
        "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
        "SHELL:--preload-file ${font_dir}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
        "SHELL:--preload-file ${font_dir}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${web_dir}/shell.html")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${web_dir}/web-start.js" "${out_dir}/web-start.js")
endfunction()
