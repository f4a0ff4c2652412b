# Renders the function reference as one self-contained HTML page: cmark-gfm's
# HTML (with tables and bare links) inside a page that carries its title,
# character set and style itself, with nothing loaded from elsewhere.
#
# Every heading gets a stable id made from its text as GitHub makes it
# (lowercase, spaces as dashes, other punctuation dropped), so a link such
# as functions.md#dtstodatew leads to the same heading on GitHub and in
# functions.html. The line under the title names the library's version.
# Examples wrap rather than scroll, and at a phone's width each row of a
# table stands as a card, each cell under its column's heading (the
# data-label that the page's post-processing gives it), so that the page
# never scrolls sideways and no word breaks but at a name's capitals.
#
#   cmake -DCMARK_GFM=cmark-gfm -DVERSION=1.2.0 -DINPUT=functions.md
#         -DOUTPUT=functions.html -P render_html.cmake
cmake_minimum_required(VERSION 3.25)

# The raw HTML that the reference holds is its own (the placeholder that
# the page's post-processing fills), so it is passed through as it stands.
execute_process(COMMAND ${CMARK_GFM} --to html --unsafe -e table -e autolink "${INPUT}"
                OUTPUT_VARIABLE body ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmark-gfm failed on ${INPUT} (${status}):\n${errors}")
endif()

# Sets `id` to the anchor of a heading whose HTML content is `content`.
function(heading_id content id)
  string(REGEX REPLACE "<[^>]*>" "" text "${content}")
  string(REGEX REPLACE "&[a-z]+;|&#[0-9]+;" "" text "${text}")
  string(TOLOWER "${text}" text)
  string(REGEX REPLACE "[^a-z0-9 _-]" "" text "${text}")
  string(REPLACE " " "-" text "${text}")
  set(${id} "${text}" PARENT_SCOPE)
endfunction()

# cmark-gfm writes each heading on one line of its own.
string(REGEX MATCHALL "<h[1-6]>[^\n]*</h[1-6]>" headings "${body}")
set(ids "")
foreach(heading IN LISTS headings)
  string(REGEX MATCH "^<h([1-6])>(.*)</h[1-6]>$" parts "${heading}")
  set(level ${CMAKE_MATCH_1})
  heading_id("${CMAKE_MATCH_2}" id)
  if(id STREQUAL "")
    message(FATAL_ERROR "${INPUT}: the heading ${heading} gives no anchor")
  endif()
  if(id IN_LIST ids)
    message(FATAL_ERROR "${INPUT}: two headings give the anchor #${id}")
  endif()
  list(APPEND ids "${id}")
  string(REPLACE "${heading}" "<h${level} id=\"${id}\">${CMAKE_MATCH_2}</h${level}>" body "${body}")
endforeach()

# The title is the reference's first heading; the version stands under it.
file(STRINGS "${INPUT}" heading REGEX "^# " LIMIT_COUNT 1)
string(REGEX REPLACE "^# " "" title "${heading}")
string(REPLACE "&" "&amp;" title "${title}")
string(REPLACE "<" "&lt;" title "${title}")
string(REGEX REPLACE "(</h1>\n)" "\\1<p class=\"version\">For version ${VERSION} of the Date Time String User Function Library.</p>\n"
       body "${body}")

file(WRITE "${OUTPUT}" "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>${title} ${VERSION}</title>
<style>
body { font-family: sans-serif; line-height: 1.5; max-width: 56em; margin: 2em auto; padding: 0 1em; color: #222; }
h1, h2, h3 { line-height: 1.2; }
h2 { border-bottom: 1px solid #ccc; padding-bottom: 0.2em; margin-top: 2em; }
.version { color: #555; margin-top: -0.5em; }
code { font-family: monospace; background: #f3f3f3; padding: 0 0.2em; }
pre { background: #f3f3f3; padding: 0.6em 0.8em; white-space: pre-wrap; overflow-wrap: anywhere; }
pre code { padding: 0; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #ccc; padding: 0.3em 0.5em; text-align: left; vertical-align: top; }
th { background: #f3f3f3; }
@media (max-width: 40em) {
  body { margin: 1em auto; }
}
/* A table of the reference's own (class reference-table, which the page's
   post-processing gives it) stacks its rows as cards up to the body's
   own width, below which the widest of them would not fit. */
@media (max-width: 56em) {
  .reference-table, .reference-table thead, .reference-table tbody, .reference-table tr, .reference-table td {
    display: block; }
  .reference-table thead { position: absolute; width: 1px; height: 1px; overflow: hidden; clip-path: inset(50%); }
  .reference-table tr { border: 1px solid #ccc; margin: 0.6em 0; }
  .reference-table td { border: 0; border-top: 1px solid #e4e4e4; padding: 0.3em; }
  .reference-table td:first-child { border-top: 0; background: #f3f3f3; }
  .reference-table td[data-label]::before { content: attr(data-label); display: block; font-size: 0.85em; color: #444; }
}
@media print {
  body { max-width: none; margin: 0; padding: 0; }
  pre { overflow: visible; white-space: pre-wrap; overflow-wrap: anywhere; }
  code { overflow-wrap: anywhere; }
  h2, h3 { break-after: avoid; }
  pre, tr { break-inside: avoid; }
  a { color: inherit; text-decoration: none; }
}
</style>
</head>
<body>
<main>
${body}</main>
</body>
</html>
")
