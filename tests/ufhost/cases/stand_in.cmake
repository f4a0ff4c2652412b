# --about's verdict on the loaded locale library: the package's stand-in
# only when it has the very bytes of the package's copy in locale-library/,
# one folder above tools/ufhost. The library and its locale library load
# from the build; only the package's copy differs from case to case.
include("${CMAKE_CURRENT_LIST_DIR}/package_copy.cmake")
lay_out_package("${SCRATCH}/package")
set(UFHOST "${package_ufhost}")
set(about --library "${LIBRARY}" --locale-library "${LOCALE_LIBRARY}" --about)
set(yes "\nstand-in: yes, the package's stand-in ")
set(no "\nstand-in: no, not the package's stand-in ")
file(COPY_FILE "${LOCALE_LIBRARY}" "${package_locale_library}")
ufhost_case(copy_identical ARGS ${about} STATUS 0 STDOUT_MATCHES "${yes}")
# The loaded bytes are the start of the copy's: they sort before it.
file(APPEND "${package_locale_library}" " ")
ufhost_case(copy_one_byte_longer ARGS ${about} STATUS 0 STDOUT_MATCHES "${no}")
file(WRITE "${package_locale_library}" "")
ufhost_case(copy_empty ARGS ${about} STATUS 0 STDOUT_MATCHES "${no}")
