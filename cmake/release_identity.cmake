# The release's identity: the project's version and the full commit of the
# source tree, with "-dirty" when tracked files differ from that commit.
# Included at configure time and by the scripts that run at each link, so
# that every binary names the tree it was linked from. A tree outside git
# names the commit "unknown".
#   dtstring_source_commit(<source-folder> <variable>)
function(dtstring_source_commit source_folder variable)
  find_program(DTSTRING_GIT git)
  set(commit unknown)
  if(DTSTRING_GIT)
    execute_process(COMMAND ${DTSTRING_GIT} -C ${source_folder} rev-parse --verify HEAD
                    OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
    if(status EQUAL 0 AND head MATCHES "^[0-9a-f]+$")
      set(commit ${head})
      # No optional locks: links run side by side, and none may take the
      # index lock to refresh it.
      execute_process(COMMAND ${DTSTRING_GIT} --no-optional-locks -C ${source_folder} status --porcelain
                              --untracked-files=no
                      OUTPUT_VARIABLE changes ERROR_QUIET RESULT_VARIABLE status)
      if(NOT status EQUAL 0 OR NOT changes STREQUAL "")
        string(APPEND commit -dirty)
      endif()
    endif()
  endif()
  set(${variable} ${commit} PARENT_SCOPE)
endfunction()
