# Writes the page's service worker: the template with the files it keeps
# and a version that changes with the contents of any of them.
#   cmake -DFOLDER=... -DFILES=a,b,... -DTEMPLATE=... -DOUT=... -P make_offline.cmake
string(REPLACE "," ";" files "${FILES}")
set(contents "")
set(names "")
foreach(file IN LISTS files)
  file(SHA256 ${FOLDER}/${file} hash)
  string(APPEND contents "${file} ${hash}\n")
  list(APPEND names "'${file}'")
endforeach()
string(SHA256 version "${contents}")
string(SUBSTRING ${version} 0 16 IRR_WEB_VERSION)
list(JOIN names ", " IRR_WEB_FILES)
configure_file(${TEMPLATE} ${OUT} @ONLY)
