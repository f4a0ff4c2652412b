# A copy of ufhost in PACKAGE/tools, as an unpacked package holds it, with
# PACKAGE/locale-library beside tools/ for the package's copy of the locale
# library. Sets package_ufhost (the copy to run) and package_locale_library
# (the path of the package's copy, for the case to write).
function(lay_out_package package)
  get_filename_component(ufhost_name "${UFHOST}" NAME)
  get_filename_component(locale_library_name "${LOCALE_LIBRARY}" NAME)
  file(REMOVE_RECURSE "${package}")
  file(MAKE_DIRECTORY "${package}/tools" "${package}/locale-library")
  file(COPY "${UFHOST}" DESTINATION "${package}/tools")
  set(package_ufhost "${package}/tools/${ufhost_name}" PARENT_SCOPE)
  set(package_locale_library "${package}/locale-library/${locale_library_name}" PARENT_SCOPE)
endfunction()
