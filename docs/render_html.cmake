# Renders the function reference as one self-contained HTML page: cmark's
# HTML inside a page that carries its title, character set and style
# itself, with nothing loaded from elsewhere. The reference's own HTML
# (the playground's element) passes through.
#
#   cmake -DCMARK=cmark -DINPUT=functions.md -DOUTPUT=functions.html -P render_html.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${CMARK} --to html --unsafe "${INPUT}"
                OUTPUT_VARIABLE body ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmark failed on ${INPUT} (${status}):\n${errors}")
endif()

# The title is the reference's first heading.
file(STRINGS "${INPUT}" heading REGEX "^# " LIMIT_COUNT 1)
string(REGEX REPLACE "^# " "" title "${heading}")
string(REPLACE "&" "&amp;" title "${title}")
string(REPLACE "<" "&lt;" title "${title}")

file(WRITE "${OUTPUT}" "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>${title}</title>
<style>
body { font-family: sans-serif; line-height: 1.5; max-width: 50em; margin: 2em auto; padding: 0 1em; color: #222; }
h1, h2, h3 { line-height: 1.2; }
h2 { border-bottom: 1px solid #ccc; padding-bottom: 0.2em; margin-top: 2em; }
code { font-family: monospace; background: #f3f3f3; padding: 0 0.2em; }
pre { background: #f3f3f3; padding: 0.6em 0.8em; overflow-x: auto; }
pre code { padding: 0; }
</style>
</head>
<body>
${body}</body>
</html>
")
