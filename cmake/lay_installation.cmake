# Copies installation/ beside the executable: templates and sounds are
# refreshed, INI files under Ayarlar are copied only when missing.
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*)
foreach(f ${files})
  set(target ${DST}/${f})
  get_filename_component(dir ${target} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  if(f MATCHES "^Ayarlar/" AND EXISTS ${target})
    continue()
  endif()
  file(COPY_FILE ${SRC}/${f} ${target} ONLY_IF_DIFFERENT)
endforeach()
file(MAKE_DIRECTORY ${DST}/Ayarlar ${DST}/Rapor/Barkod)
