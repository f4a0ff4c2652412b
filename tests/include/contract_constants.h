// Every constant of the host's header, by name, as C code sees it: the
// table is compiled from contract_constants.c as C99.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

struct ContractConstant {
  const char* name;
  long value;
};

extern const struct ContractConstant ContractConstantsInC[];
extern const size_t ContractConstantCountInC;

#ifdef __cplusplus
}
#endif
