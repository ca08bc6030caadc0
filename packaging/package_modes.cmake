# Run by cpack between its install into the staging folder and the
# package made of it: every folder there anyone may read and enter.
# CMake makes the folders it installs into with mkdir, whose mode the
# builder's umask cuts down (to 0700 under umask 077), and the package
# would carry them so. Files and programs got their modes from install().
file(GLOB_RECURSE folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY ${folder})
    file(CHMOD ${folder} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                     WORLD_EXECUTE)
  endif()
endforeach()
