# Writes SITE/strumora-sw.js from TEMPLATE with the build's version: a hash of the page's files, so
# that every build whose files differ is a new version of the service worker.
set(files strumora.html strumora.js strumora.wasm strumora.data strumora-screens.js strumora-screens.data
          strumora-later.js strumora-later.data
          strumora-sharp.js strumora-sharp.data manifest.webmanifest strumora-capture.js)
set(hashes "")
foreach(file ${files})
  if(EXISTS ${SITE}/${file})
    file(SHA256 ${SITE}/${file} hash)
    string(APPEND hashes "${hash}")
  endif()
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 STRUMORA_WEB_VERSION)
configure_file(${TEMPLATE} ${SITE}/strumora-sw.js @ONLY)
