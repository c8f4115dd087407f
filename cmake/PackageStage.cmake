# Run by CPack once the package's files are staged, before it packs them (CPACK_PRE_BUILD_SCRIPTS):
# what only the Debian package holds or needs. The programs lose the compilers' .comment and .note
# sections, as Debian's own packages do (the strip that CPack runs leaves them), and the package
# carries its lintian overrides.
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
foreach(exe zingorbals zingorbals-capture)
  set(file "${root}/games/${exe}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "PackageStage: no ${file} to pack")
  endif()
  execute_process(COMMAND "${CPACK_ZING_OBJCOPY}" --remove-section=.comment --remove-section=.note "${file}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "PackageStage: ${CPACK_ZING_OBJCOPY} failed on ${file}")
  endif()
endforeach()
# Copied, not installed: CPack's DESTDIR is still set, and the staged tree is already under it.
set(overrides "${root}/share/lintian/overrides/zingorbals")
file(MAKE_DIRECTORY "${root}/share/lintian/overrides")
file(COPY_FILE "${CPACK_ZING_SOURCE_DIR}/cmake/lintian-overrides" "${overrides}")
file(CHMOD "${overrides}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
