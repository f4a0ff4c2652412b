# String escapes and how the time part is printed: printable ASCII as it
# stands from space to '~', control units, DEL and lone surrogates as
# \uXXXX escapes, a surrogate pair as its one character.
ufhost_case(space ARGS [[DTSToTimeStringW("2004/02/29 \u0020x")]] STATUS 0 STDOUT [[" x"]])
ufhost_case(tilde ARGS [[DTSToTimeStringW("2004/02/29 ~")]] STATUS 0 STDOUT [["~"]])
ufhost_case(delete ARGS [[DTSToTimeStringW("2004/02/29 \u007F")]] STATUS 0 STDOUT [["\u007F"]])
ufhost_case(unit_1f ARGS [[DTSToTimeStringW("2004/02/29 \u001F")]] STATUS 0 STDOUT [["\u001F"]])
ufhost_case(tab ARGS [[DTSToTimeStringW("2004/02/29 \t")]] STATUS 0 STDOUT [["\t"]])
ufhost_case(quote_and_backslash ARGS [[DTSToTimeStringW("2004/02/29 \"\\")]] STATUS 0 STDOUT [["\"\\"]])
ufhost_case(y_diaeresis ARGS [[DTSToTimeStringW("2004/02/29 \u00FF")]] STATUS 0 STDOUT [["ÿ"]])
ufhost_case(no_break_space ARGS [[DTSToTimeStringW("2004/02/29 \u00A0")]] STATUS 0 STDOUT "\" \"")
ufhost_case(surrogate_pair ARGS [[DTSToTimeStringW("2004/02/29 \uD83D\uDE00")]] STATUS 0 STDOUT [["😀"]])
ufhost_case(lone_high_surrogate ARGS [[DTSToTimeStringW("2004/02/29 \uD83Dx")]] STATUS 0 STDOUT [["\uD83Dx"]])
ufhost_case(lone_low_surrogate ARGS [[DTSToTimeStringW("2004/02/29 \uDE00")]] STATUS 0 STDOUT [["\uDE00"]])
ufhost_case(lowercase_hex ARGS [[DTSToTimeStringW("2004/02/29 \u00ff")]] STATUS 0 STDOUT [["ÿ"]])
ufhost_case(unknown_escape ARGS [[DTSToDateW("\x")]] STATUS 1 STDERR_MATCHES "column 14: unknown escape")
ufhost_case(short_unicode_escape ARGS [[DTSToDateW("\u12")]] STATUS 1 STDERR_MATCHES "four hexadecimal digits")
