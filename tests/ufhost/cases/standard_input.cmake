# ufhost - : CRLF and LF lines, a last line without its end, blank lines,
# and control characters after a formula, which are refused.
set(date [[DTSToDateW("2004/02/29")]])
set(seconds [[DTSToSecondsW("2004/02/29 13:45:07.25")]])
set(both "2004-02-29 (day 2453064)\n4950725")
ufhost_case(crlf_lines ARGS - STDIN "${date}${CR}${LF}${seconds}${CR}${LF}" STATUS 0 STDOUT "${both}")
ufhost_case(lf_lines ARGS - STDIN "${date}${LF}${seconds}${LF}" STATUS 0 STDOUT "${both}")
ufhost_case(last_line_unended ARGS - STDIN "${date}${LF}${seconds}" STATUS 0 STDOUT "${both}")
# Every input line has its output line, an empty one for a blank line, so
# that results line up with their formulas.
ufhost_case(blank_lines ARGS - STDIN "${LF}  ${TAB}${CR}${LF}${date}${LF}${LF}${seconds}${LF}" STATUS 0
            STDOUT "${LF}${LF}2004-02-29 (day 2453064)${LF}${LF}4950725")
ufhost_case(trailing_blanks ARGS - STDIN "${date} ${TAB}${CR}${LF}" STATUS 0 STDOUT "2004-02-29 (day 2453064)")
ufhost_case(empty_input ARGS - STDIN "" STATUS 0 STDOUT "")
# A refused line is named on standard error and fails the run; the other
# lines are still evaluated.
foreach(control SOH VT DEL)
  ufhost_case(line_ending_in_${control} ARGS - STDIN "${date}${${control}}${CR}${LF}${seconds}${LF}" STATUS 1
              STDERR_MATCHES "line 1: column 25: " STDOUT_MATCHES "4950725$")
  # Only a carriage return is taken from a line's end.
  ufhost_case(line_ending_in_${control}_alone ARGS - STDIN "${date}${${control}}${LF}" STATUS 1
              STDERR_MATCHES "line 1: column 25: " STDOUT_MATCHES "^error: ")
endforeach()
ufhost_case(second_line_refused ARGS - STDIN "${date}${LF}${seconds}${SOH}${CR}${LF}" STATUS 1
            STDERR_MATCHES "line 2: column 40: ")
