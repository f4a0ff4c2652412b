# Every option with and without its value, and options ufhost does not know.
set(date [[DTSToDateW("2004/02/29")]])
set(date_line "2004-02-29 (day 2453064)")
ufhost_case(no_arguments STATUS 0 STDOUT_MATCHES "^0  Date DTSToDateW \\(String\\)")
ufhost_case(help ARGS --help STATUS 0 STDOUT_MATCHES "^usage: ufhost ")
ufhost_case(help_short ARGS -h STATUS 0 STDOUT_MATCHES "^usage: ufhost ")
ufhost_case(library_without_path ARGS --library STATUS 2 STDERR_MATCHES "--library needs a path")
ufhost_case(library_given ARGS --library "${LIBRARY}" "${date}" STATUS 0 STDOUT "${date_line}")
ufhost_case(library_missing ARGS --library no-such-library "${date}" STATUS 2
            STDERR_MATCHES "cannot load library 'no-such-library': [^\n]*[A-Za-z0-9]")
ufhost_case(locale_library_missing ARGS --locale-library no-such-locale-library "${date}" STATUS 2
            STDERR_MATCHES "^ufhost: cannot load locale library 'no-such-locale-library': [^\n]*[A-Za-z0-9]")
ufhost_case(load_without_call ARGS --load STATUS 2 STDERR_MATCHES "--load needs plain, altered or dll-dir")
ufhost_case(load_unknown_call ARGS --load sideways "${date}" STATUS 2
            STDERR_MATCHES "--load needs plain, altered or dll-dir")
foreach(call plain altered dll-dir)
  ufhost_case(load_${call} ARGS --load ${call} "${date}" STATUS 0 STDOUT "${date_line}")
endforeach()
ufhost_case(locale_without_value ARGS --locale STATUS 2 STDERR_MATCHES "--locale needs a 32-bit integer")
foreach(bad abc 10x 4294967296 -2147483649)
  ufhost_case(locale_${bad} ARGS --locale ${bad} "${date}" STATUS 2
              STDERR_MATCHES "--locale needs a 32-bit integer")
endforeach()
# The locale reaches the library: German description lines.
ufhost_case(locale_german ARGS --locale 1031 STATUS 0 STDOUT_MATCHES "description: DTSToDateW \\(DatumZeitZeichenfolge\\)")
ufhost_case(locale_hexadecimal ARGS --locale 0x407 STATUS 0 STDOUT_MATCHES "DatumZeitZeichenfolge")
ufhost_case(locale_english ARGS --locale 1033 STATUS 0 STDOUT_MATCHES "description: DTSToDateW \\(DateTimeString\\)")
foreach(unknown --frobnicate --locale=1031 --LOCALE)
  ufhost_case(unknown_option${unknown} ARGS ${unknown} "${date}" STATUS 2 STDERR_MATCHES "unknown option ${unknown}")
endforeach()
# Only an argument that starts with "--" is an option: one with a '-'
# anywhere else is a formula, and a bad one fails as a formula does.
foreach(formula 1- -x 2-1)
  ufhost_case(formula_with_a_dash${formula} ARGS ${formula} STATUS 1 STDOUT_MATCHES "^error: column 2: "
              STDERR_MATCHES "^ufhost: '${formula}': column 2: ")
endforeach()
# Standard error names a formula with its control bytes escaped.
ufhost_case(formula_with_a_control_byte ARGS "1${SOH}" STATUS 1 STDOUT_MATCHES "^error: column 2: "
            STDERR_MATCHES "^ufhost: '1\\\\x01': column 2: ")
# Only "-" reads standard input: formulas that sort before it are
# evaluated as given, the standard input left unread.
ufhost_case(formula_after_a_space ARGS " ${date}" STDIN "7" STATUS 0 STDOUT "${date_line}")
ufhost_case(formula_a_string ARGS [["text"]] STDIN "7" STATUS 0 STDOUT [["text"]])
ufhost_case(formula_a_signed_number ARGS +5 STDIN "7" STATUS 0 STDOUT "5")
