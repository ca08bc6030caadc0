# Writes the page's service worker: the template with the files it keeps
# and the SHA-256 of each, and a version that changes with the contents of
# any of them.
#   cmake -DFOLDER=... -DFILES=a,b,... -DTEMPLATE=... -DOUT=... -P make_offline.cmake
string(REPLACE "," ";" files "${FILES}")
set(contents "")
set(digests "")
foreach(file IN LISTS files)
  file(SHA256 ${FOLDER}/${file} hash)
  string(APPEND contents "${file} ${hash}\n")
  list(APPEND digests "'${file}': '${hash}'")
endforeach()
string(SHA256 version "${contents}")
string(SUBSTRING ${version} 0 16 IRR_WEB_VERSION)
list(JOIN digests ", " IRR_WEB_DIGESTS)
configure_file(${TEMPLATE} ${OUT} @ONLY)
