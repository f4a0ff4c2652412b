# The host's DateTime literals: the last day of each month and the day
# after it, leap days of the Julian and the Gregorian calendar, and the
# argument counts and positions named in the messages.
set(month_days 31 29 31 30 31 30 31 31 30 31 30 31)
foreach(month RANGE 1 12)
  math(EXPR index "${month} - 1")
  list(GET month_days ${index} last)
  math(EXPR after "${last} + 1")
  string(LENGTH "${month}" digits)
  set(printed "${month}")
  if(digits EQUAL 1)
    set(printed "0${month}")
  endif()
  ufhost_case(last_day_of_${month} ARGS "DateTimeToDate(DateTime(2004, ${month}, ${last}))" STATUS 0
              STDOUT_MATCHES "^2004-${printed}-${last} \\(day [0-9]+\\)$")
  ufhost_case(day_after_month_${month} ARGS "DateTime(2004, ${month}, ${after})" STATUS 1
              STDERR_MATCHES "no such date: year 2004, month ${month}, day ${after}")
endforeach()
foreach(leap 2004 2000 1600 1500 1300 4 -4)
  ufhost_case(leap_day_${leap} ARGS "DateTimeToDate(DateTime(${leap}, 2, 29))" STATUS 0 STDOUT_MATCHES "-02-29 \\(day")
endforeach()
foreach(common 2003 1900 1700 2100 1501)
  ufhost_case(no_leap_day_${common} ARGS "DateTime(${common}, 2, 29)" STATUS 1
              STDERR_MATCHES "no such date: year ${common}, month 2, day 29")
endforeach()
ufhost_case(month_0 ARGS "DateTime(2004, 0, 1)" STATUS 1 STDERR_MATCHES "no such date")
ufhost_case(month_13 ARGS "DateTime(2004, 13, 1)" STATUS 1 STDERR_MATCHES "no such date")
ufhost_case(day_0 ARGS "DateTime(2004, 1, 0)" STATUS 1 STDERR_MATCHES "no such date")
ufhost_case(hour_24 ARGS "DateTime(2004, 1, 1, 24, 0, 0)" STATUS 1 STDERR_MATCHES "no such time of day")
ufhost_case(last_second ARGS "DateTimeToTime(DateTime(2004, 1, 1, 23, 59, 59))" STATUS 0 STDOUT "23:59:59 (86399 s)")
ufhost_case(four_arguments ARGS "DateTime(1, 2, 3, 4)" STATUS 1 STDERR_MATCHES "got 4 arguments")
ufhost_case(one_argument ARGS "DateTime(1)" STATUS 1 STDERR_MATCHES "got 1 argument")
ufhost_case(second_not_integer ARGS [[DateTime(1, "x")]] STATUS 1 STDERR_MATCHES "argument 2 must be an integer")
ufhost_case(third_not_integer ARGS [[DateTime(2004, 2, "x")]] STATUS 1 STDERR_MATCHES "argument 3 must be an integer")
ufhost_case(sixth_not_integer ARGS [[DateTime(2004, 2, 3, 4, 5, "x")]] STATUS 1
            STDERR_MATCHES "argument 6 must be an integer")
ufhost_case(two_strings ARGS [[DTSToDateW("a", "b")]] STATUS 1 STDERR_MATCHES "takes 1 argument \\(String\\), got 2")
ufhost_case(number_for_string ARGS "DTSToDateW(1)" STATUS 1 STDERR_MATCHES "argument 1 must be a String, not a Number")
ufhost_case(string_for_datetime ARGS [[DateTimeToDate("x")]] STATUS 1
            STDERR_MATCHES "argument 1 must be a DateTime, not a String")
