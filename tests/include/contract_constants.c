/* The host's header as a C99 host compiles it: every constant by name but
 * the function indexes, which header_test holds to the function table. */
#include "contract_constants.h"
#include "include/dtstring.h"

/* #name takes the argument's spelling before macro expansion, so a row keeps the constant's own
   name beside the value it expands to. The cast lets macros and enumerators share one column. */
#define CONSTANT(name)                                                                                       \
  { #name, (long)(name) }

/* Static initializers in C99 must be constant expressions, so a header constant that stops being
   one breaks the build here. A constant added to the header needs its own row. */
const struct ContractConstant ContractConstantsInC[] = {
    CONSTANT(UF_VALUE_SIZE),
    CONSTANT(UF_VALUE_DAY),
    CONSTANT(UF_VALUE_SECONDS),
    CONSTANT(UF_INVALID),
    CONSTANT(UF_FIRST_DAY),
    CONSTANT(UF_LAST_DAY),
    CONSTANT(UF_SECONDS_PER_DAY),
    CONSTANT(UF_HUNDREDTHS_PER_SECOND),
    CONSTANT(UF_STRING_RESULT_UNITS),
    CONSTANT(UF_INVOCATION_RESULT_AREA),
    CONSTANT(UF_INVOCATION_FIRST_ARGUMENT),
    CONSTANT(UF_INVOCATION_SIZE),
    CONSTANT(UF_ARGUMENT_NEXT),
    CONSTANT(UF_ARGUMENT_VALUE),
    CONSTANT(UF_ARGUMENT_SIZE),
    CONSTANT(UF_CATALOG_HEADER_WORD),
    CONSTANT(UF_CATALOG_HEADER_WORD_VALUE),
    CONSTANT(UF_CATALOG_ENTRIES),
    CONSTANT(UF_CATALOG_HEADER_SIZE),
    CONSTANT(UF_CATALOG_ENTRY_SIZE),
    CONSTANT(UF_CATALOG_ENTRY_COUNT),
    CONSTANT(UF_ENTRY_PROTOTYPE),
    CONSTANT(UF_ENTRY_TEMPLATE),
    CONSTANT(UF_ENTRY_DESCRIPTION),
    CONSTANT(UF_ENTRY_FUNCTION_INDEX),
    CONSTANT(UF_ERROR_INFO_MESSAGE_INDEX),
    CONSTANT(UF_ERROR_INFO_SIZE),
    CONSTANT(UFStatusOk),
    CONSTANT(UFStatusArgumentMissing),
    CONSTANT(UFStatusNoMemCalc),
    CONSTANT(UFFunctionCount),
};
/* Counted here because the header declares the array without a bound, so sizeof cannot be applied
   to it elsewhere. */
const size_t ContractConstantCountInC = sizeof ContractConstantsInC / sizeof ContractConstantsInC[0];
