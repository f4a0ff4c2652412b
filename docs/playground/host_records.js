// The byte layout of the host's records that the playground builds in the
// module's memory, under the names of the host's header include/dtstring.h.
// The header's test checks every value here against the header and the
// library's own record definitions.
"use strict";

const kHostRecords = Object.freeze({
  UF_INVOCATION_RESULT_AREA: 2,
  UF_INVOCATION_FIRST_ARGUMENT: 30,
  UF_INVOCATION_SIZE: 38,
  UF_ARGUMENT_VALUE: 16,
  UF_ARGUMENT_SIZE: 24,
  UF_VALUE_DAY: 0,
  UF_VALUE_SECONDS: 4,
  UF_CATALOG_ENTRIES: 2,
  UF_CATALOG_ENTRY_SIZE: 44,
  UF_ENTRY_PROTOTYPE: 0,
  UF_ENTRY_FUNCTION_INDEX: 32,
  UF_STRING_RESULT_UNITS: 511,
});
