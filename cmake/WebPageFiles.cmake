# After the web page's link (cmake -P, with WEB_DIR and OUT_DIR): copies the
# page's own files beside index.html, names the build after what it holds,
# writes build-info.js and the offline worker for that build, and compresses
# every file with brotli and gzip for servers that serve them.
cmake_minimum_required(VERSION 3.20)

set(copied web-start.js sqlite-reader.js manifest.webmanifest icon-48.png icon-180.png icon-192.png icon-512.png
    icon-maskable-192.png icon-maskable-512.png)
foreach(f IN LISTS copied)
    set(from "${WEB_DIR}/${f}")
    if(NOT EXISTS "${from}")
        set(from "${WEB_DIR}/icons/${f}")
    endif()
    file(COPY_FILE "${from}" "${OUT_DIR}/${f}" ONLY_IF_DIFFERENT)
endforeach()

# The build's name: a digest of everything the page loads.
set(game index.html index.js index.wasm index.data)
set(digests "")
foreach(f IN LISTS game copied)
    file(SHA256 "${OUT_DIR}/${f}" d)
    string(APPEND digests "${d}")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 version)

file(SIZE "${OUT_DIR}/index.wasm" wasm_size)
file(SIZE "${OUT_DIR}/index.data" data_size)
file(WRITE "${OUT_DIR}/build-info.js.new"
     "window.trainsimBuild = { version: '${version}', sizes: { 'index.wasm': ${wasm_size}, 'index.data': ${data_size} } };\n")
file(COPY_FILE "${OUT_DIR}/build-info.js.new" "${OUT_DIR}/build-info.js" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT_DIR}/build-info.js.new")

set(kept ${game} ${copied} build-info.js)
set(list "")
foreach(f IN LISTS kept)
    if(list)
        string(APPEND list ", ")
    endif()
    string(APPEND list "'${f}'")
endforeach()
file(READ "${WEB_DIR}/sw.js" worker)
string(REPLACE "@BUILD_VERSION@" "${version}" worker "${worker}")
string(REPLACE "@BUILD_FILES@" "[${list}]" worker "${worker}")
file(WRITE "${OUT_DIR}/sw.js.new" "${worker}")
file(COPY_FILE "${OUT_DIR}/sw.js.new" "${OUT_DIR}/sw.js" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT_DIR}/sw.js.new")

foreach(f IN LISTS kept ITEMS sw.js)
    if(f MATCHES "\\.png$")
        continue()  # already compressed
    endif()
    # Only what changed since it was last compressed (brotli at its best takes
    # seconds over the code).
    file(SHA256 "${OUT_DIR}/${f}" digest)
    set(stamp "${OUT_DIR}/.compressed/${f}.sha256")
    if(EXISTS "${OUT_DIR}/${f}.br" AND EXISTS "${OUT_DIR}/${f}.gz" AND EXISTS "${stamp}")
        file(READ "${stamp}" before)
        if(before STREQUAL digest)
            continue()
        endif()
    endif()
    execute_process(COMMAND brotli --force --keep --quality=11 "${OUT_DIR}/${f}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "brotli failed on ${f}")
    endif()
    execute_process(COMMAND gzip --force --keep --best --no-name "${OUT_DIR}/${f}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "gzip failed on ${f}")
    endif()
    file(WRITE "${stamp}" "${digest}")
endforeach()
