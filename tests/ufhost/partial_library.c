/* A library with the host's ten entry points but the one named by
   WITHOUT_<name>: a host must refuse it. None of them is ever called. */
#if defined(_WIN32)
#define ENTRY __declspec(dllexport) int
#else
#define ENTRY __attribute__((visibility("default"))) int
#endif

#if !defined(WITHOUT_UFInitialize)
ENTRY UFInitialize(void) { return 0; }
#endif
#if !defined(WITHOUT_UFTerminate)
ENTRY UFTerminate(void) { return 0; }
#endif
#if !defined(WITHOUT_UFGetVersion)
ENTRY UFGetVersion(void) { return 0x0C00; }
#endif
#if !defined(WITHOUT_UFStartJob)
ENTRY UFStartJob(void) { return 0; }
#endif
#if !defined(WITHOUT_UFEndJob)
ENTRY UFEndJob(void) { return 0; }
#endif
#if !defined(WITHOUT_UFSetProductLocale)
ENTRY UFSetProductLocale(void) { return 0; }
#endif
#if !defined(WITHOUT_UF12GetFunctionDefinitions)
ENTRY UF12GetFunctionDefinitions(void) { return 0; }
#endif
#if !defined(WITHOUT_UF12CallFunction)
ENTRY UF12CallFunction(void) { return 0; }
#endif
#if !defined(WITHOUT_UF12CallMemCalcFunction)
ENTRY UF12CallMemCalcFunction(void) { return 0; }
#endif
#if !defined(WITHOUT_UF12ErrorRecovery)
ENTRY UF12ErrorRecovery(void) { return 0; }
#endif
