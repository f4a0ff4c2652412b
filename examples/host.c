/*
 * host.c: a small host of the Date Time String User Function Library.
 *
 * It loads the library, lists its catalog, and for each text on the
 * command line calls DTSToDateTimeW on it and DateTimeToSeconds on the
 * DateTime that comes back, checking every status; then it releases the
 * catalog and unloads the library.
 *
 *   host [--locale-library FILE] [--library FILE] [TEXT...]
 *
 * Run from the unpacked package folder, it loads the library there and,
 * first, the package's stand-in for the locale library (brennic-1-0.dll,
 * libbrennic-1-0.so) from locale-library/, as a host that has its own
 * locale library has it loaded: the library then uses that one.
 * --locale-library and --library name other files. Texts are ASCII here,
 * to keep the example short.
 *
 * Linux:   cc -std=c99 -Iinclude -o host examples/host.c
 * Windows: cl /I include examples\host.c
 *          x86_64-w64-mingw32-gcc -std=c99 -Iinclude -o host.exe examples/host.c
 */
#if !defined(_WIN32)
#define _POSIX_C_SOURCE 200809L
#endif

#include <stdio.h>
#include <string.h>

#include "dtstring.h"

#if defined(_WIN32)
#include <windows.h>
typedef HMODULE Module;
static const char kLibrary[] = ".\\dtstring.dll";
static const char kLocaleLibrary[] = "locale-library\\brennic-1-0.dll";
static Module Load(const char* path) { return LoadLibraryA(path); }
static void* Find(Module module, const char* name) {
  FARPROC address = GetProcAddress(module, name);
  void* pointer = NULL;
  memcpy(&pointer, &address, sizeof pointer);
  return pointer;
}
static void Unload(Module module) { FreeLibrary(module); }
static const char* LoadError(void) {
  static char text[40];
  snprintf(text, sizeof text, "Windows error %lu", (unsigned long)GetLastError());
  return text;
}
#else
#include <dlfcn.h>
typedef void* Module;
static const char kLibrary[] = "./libdtstring.so";
static const char kLocaleLibrary[] = "locale-library/libbrennic-1-0.so";
static Module Load(const char* path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
static void* Find(Module module, const char* name) { return dlsym(module, name); }
static void Unload(Module module) { dlclose(module); }
static const char* LoadError(void) { return dlerror(); }
#endif

/* The entry points this host calls. */
struct Library {
  UFInitializeFunction initialize;
  UFTerminateFunction terminate;
  UFGetVersionFunction getVersion;
  UF12GetFunctionDefinitionsFunction getFunctionDefinitions;
  UF12CallFunctionFunction callFunction;
};

/* Looks NAME up and stores its address in *FUNCTION (a function pointer of
 * SIZE bytes); memcpy, since C has no cast from an object pointer to a
 * function pointer. */
static int Bind(Module module, const char* name, void* function, size_t size) {
  void* address = Find(module, name);
  if (address == NULL) {
    fprintf(stderr, "host: the library exports no %s\n", name);
    return 0;
  }
  memcpy(function, &address, size);
  return 1;
}
#define BIND(module, name, field) Bind(module, #name, &(field), sizeof(field))

/* Prints a library text: ASCII as it is, other units as \uXXXX. */
static void PrintText(const UFChar16* text) {
  if (text == NULL) {
    fputs("(none)", stdout);
    return;
  }
  for (; *text != 0; ++text) {
    if (*text < 0x80) {
      putchar(*text);
    } else {
      printf("\\u%04X", (unsigned)*text);
    }
  }
}

/* The catalog: the index, prototype, template and description of each
 * entry, up to the entry whose prototype is null. */
static int ListCatalog(const unsigned char* header) {
  const unsigned char* entries;
  size_t position;
  if (header == NULL || (entries = UFLoadPointer(header, UF_CATALOG_ENTRIES)) == NULL) {
    fprintf(stderr, "host: the library gave no catalog\n");
    return 0;
  }
  for (position = 0; position < UF_CATALOG_ENTRY_COUNT; ++position) {
    const unsigned char* entry = UFCatalogEntry(entries, position);
    const UFChar16* prototype = UFLoadPointer(entry, UF_ENTRY_PROTOTYPE);
    const UFChar16* description = UFLoadPointer(entry, UF_ENTRY_DESCRIPTION);
    if (prototype == NULL) {
      break;
    }
    printf("%lu  ", (unsigned long)UFLoadUInt32(entry, UF_ENTRY_FUNCTION_INDEX));
    PrintText(prototype);
    fputs("\n   template:    ", stdout);
    PrintText(UFLoadPointer(entry, UF_ENTRY_TEMPLATE));
    /* Description lines begin with a tab, for the formula editor. */
    while (description != NULL && (*description == '\t' || *description == ' ')) {
      ++description;
    }
    fputs("\n   description: ", stdout);
    PrintText(description);
    putchar('\n');
  }
  return 1;
}

/* Calls function INDEX with the one argument node NODE, whose value the
 * caller has written, and checks the status. */
static int Call(const struct Library* library, enum UFFunctionIndex index, unsigned char* node,
                unsigned char* invocation) {
  UFStatus status;
  memset(invocation, 0, UF_INVOCATION_SIZE);
  UFStorePointer(invocation, UF_INVOCATION_FIRST_ARGUMENT, node);
  status = library->callFunction((uint32_t)index, (UFInvocation*)invocation);
  if (status != UFStatusOk) {
    fprintf(stderr, "host: function %d answered status %ld\n", (int)index, (long)status);
    return 0;
  }
  return 1;
}

/* DTSToDateTimeW on TEXT, then DateTimeToSeconds on the DateTime. */
static int Evaluate(const struct Library* library, const char* text) {
  UFChar16 units[256];
  unsigned char invocation[UF_INVOCATION_SIZE];
  unsigned char node[UF_ARGUMENT_SIZE] = {0};
  size_t length = strlen(text), i;
  int32_t day, seconds;
  if (length >= sizeof units / sizeof units[0]) {
    fprintf(stderr, "host: the text is longer than %lu characters\n",
            (unsigned long)(sizeof units / sizeof units[0] - 1));
    return 0;
  }
  for (i = 0; i <= length; ++i) {
    if ((unsigned char)text[i] >= 0x80) {
      fprintf(stderr, "host: this example takes ASCII texts only\n");
      return 0;
    }
    units[i] = (UFChar16)text[i];
  }

  /* A String argument: the node's value is the text's address. */
  UFStorePointer(node, UF_ARGUMENT_VALUE, units);
  if (!Call(library, UFDTSToDateTimeW, node, invocation)) {
    return 0;
  }
  day = UFLoadInt32(invocation, UF_INVOCATION_RESULT_AREA + UF_VALUE_DAY);
  seconds = UFLoadInt32(invocation, UF_INVOCATION_RESULT_AREA + UF_VALUE_SECONDS);

  /* A DateTime argument: day and seconds in the node's value. */
  UFStoreInt32(node, UF_ARGUMENT_VALUE + UF_VALUE_DAY, day);
  UFStoreInt32(node, UF_ARGUMENT_VALUE + UF_VALUE_SECONDS, seconds);
  if (!Call(library, UFDateTimeToSeconds, node, invocation)) {
    return 0;
  }
  printf("\"%s\": day %ld, seconds %ld, hundredths %.0f\n", text, (long)day, (long)seconds,
         UFLoadDouble(invocation, UF_INVOCATION_RESULT_AREA));
  return 1;
}

int main(int argc, char** argv) {
  const char *libraryPath = kLibrary, *localeLibraryPath = kLocaleLibrary;
  Module localeLibrary, module;
  struct Library library;
  int first = 1, ok, i;

  for (; first + 1 < argc; first += 2) {
    if (strcmp(argv[first], "--locale-library") == 0) {
      localeLibraryPath = argv[first + 1];
    } else if (strcmp(argv[first], "--library") == 0) {
      libraryPath = argv[first + 1];
    } else {
      break;
    }
  }

  /* 1. Load the library, its locale library first, and find its entry
   * points by name. */
  localeLibrary = Load(localeLibraryPath);
  if (localeLibrary == NULL) {
    fprintf(stderr, "host: cannot load %s: %s\n", localeLibraryPath, LoadError());
    return 2;
  }
  module = Load(libraryPath);
  if (module == NULL) {
    fprintf(stderr, "host: cannot load %s: %s\n", libraryPath, LoadError());
    return 2;
  }
  if (!BIND(module, UFInitialize, library.initialize) || !BIND(module, UFTerminate, library.terminate) ||
      !BIND(module, UFGetVersion, library.getVersion) ||
      !BIND(module, UF12GetFunctionDefinitions, library.getFunctionDefinitions) ||
      !BIND(module, UF12CallFunction, library.callFunction)) {
    Unload(module);
    return 2;
  }
  if (library.getVersion() != 0x0C00) {
    fprintf(stderr, "host: interface version 0x%04X, not 0x0C00\n", (unsigned)library.getVersion());
    Unload(module);
    return 2;
  }

  /* 2. Start the library; 3. read the catalog; 4. call its functions. */
  library.initialize();
  ok = ListCatalog(library.getFunctionDefinitions());
  for (i = first; ok && i < argc; ++i) {
    ok = Evaluate(&library, argv[i]);
  }

  /* 5. Release the catalog, then unload. */
  library.terminate();
  Unload(module);
  Unload(localeLibrary);
  return ok ? 0 : 1;
}
