/*
 * dtstring.h: the contract between a host and the Date Time String User
 * Function Library (dtstring.dll on x64 Windows, libdtstring.so on x86-64
 * Linux). C99 and C++.
 *
 * What a host does, in order:
 *
 *   1. Load the library (LoadLibraryW, dlopen) and find the ten entry
 *      points below by name (GetProcAddress, dlsym); the UF...Function
 *      pointer types fit them. The library needs the locale library
 *      brennic-1-0.dll (libbrennic-1-0.so): a host that has its own has it
 *      loaded first, and the library uses that one.
 *   2. UFSetProductLocale(locale), if the product has a language other
 *      than English (1031 German, ...): before UFInitialize it only stores
 *      the locale, which UFInitialize then loads.
 *   3. UFInitialize(): opens the resource module of the description lines
 *      through the locale library, loads the lines of the product locale
 *      (English when none is set) and builds the catalog. It returns 0 in
 *      every case: when no module opens, the lines stay as they were
 *      (empty texts in a freshly loaded library) and the catalog is built
 *      all the same.
 *   4. UF12GetFunctionDefinitions(): the catalog, a header and an array of
 *      entries, one for each formula function, ended by an entry whose
 *      prototype text is null. The library owns it until UFTerminate.
 *   5. For each formula call, fill an invocation record with one argument
 *      node and call UF12CallFunction(entry's function index, invocation).
 *      Status UFStatusOk: the result is in the invocation's result area.
 *   6. UFTerminate(): closes the resource module and releases the catalog
 *      and every text in it; it returns 0 in every case, also when the
 *      library was never started or is stopped already. Then unload the
 *      library (FreeLibrary, dlclose).
 *
 * Order of calls: no entry point depends on the ones called before it;
 * each tests the state it needs. UFGetVersion, UFStartJob, UFEndJob and
 * UF12CallFunction work in every state. A catalog asked for before
 * UFInitialize is built from the lines loaded so far (empty texts in a
 * freshly loaded library), and UFInitialize leaves its copies alone; only
 * a UFSetProductLocale with a new value replaces them. UFInitialize twice
 * loads the lines twice and keeps the catalog. After UFTerminate,
 * UFInitialize or UF12GetFunctionDefinitions builds a new catalog: the
 * same header address, a new entry array and new texts. The product
 * locale and the loaded lines survive UFTerminate.
 *
 * Lifetimes: the records and texts a host passes in are read or written
 * during the call only; the library keeps no pointer into them. The
 * catalog's entry array and its texts are valid until UFTerminate, a
 * description text only until UFSetProductLocale changes the locale. The
 * catalog header and the texts UF12ErrorRecovery returns are the
 * library's static storage, valid while the library is loaded.
 *
 * The records are packed and little-endian, and their 8-byte pointers
 * stand at offsets that are not multiples of 8 (invocation bytes 2 and 30,
 * node byte 2, every odd catalog entry), which a C struct cannot promise
 * portably. So they are given here as byte offsets and sizes, and every
 * field is read and written with memcpy at its offset (the UFLoad... and
 * UFStore... functions below), which is correct at any address. Never lay
 * a struct over a record nor read a field through a pointer to a wider
 * type.
 *
 * Calling convention: the platform's C convention (the x64 convention on
 * Windows, where __cdecl names it; the System V AMD64 convention on Linux).
 * Texts are NUL-terminated UTF-16 in 16-bit units (UFChar16); positions
 * and lengths count units.
 */
#ifndef DTSTRING_H
#define DTSTRING_H

#include <stddef.h>
#include <stdint.h>
/* memcpy, the one way the records' fields are read and written. */
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define UF_CALL __cdecl
#else
#define UF_CALL
#endif

/* The entry points' declaration attribute: empty for a host; the library
 * defines it as its export attribute before it includes this header. */
#ifndef UF_API
#define UF_API
#endif

#ifdef __cplusplus
typedef char16_t UFChar16;
#else
typedef uint16_t UFChar16;
#endif

/* The outcome of a call, a 32-bit integer. The library gives no other
 * code. An invalid date or time is not a status: it comes back as the
 * value -1 under UFStatusOk. */
typedef int32_t UFStatus;
enum UFStatusCode {
  /* UF12CallFunction: the result is in the result area. Every call that
   * has its argument (and, for a String result, its output buffer) gets
   * it, whatever the argument's value. */
  UFStatusOk = 0,
  /* UF12CallFunction, and nothing was written: the invocation has no first
   * argument node; or the function's result is a String and the result
   * area holds a null output buffer pointer; or the invocation pointer is
   * null; or the index is UFFunctionCount or more. */
  UFStatusArgumentMissing = 6,
  /* UF12CallMemCalcFunction, for every index: no function has a
   * memory-calculation routine. */
  UFStatusNoMemCalc = 7
};

/* The records, only ever handled through pointers to their first byte. */
typedef struct UFInvocation UFInvocation;
typedef struct UFArgument UFArgument;

/* ---- Values -------------------------------------------------------------
 * A value has the same 8-byte layout in an invocation's result area and in
 * an argument node's value area; offsets count from the area's first byte.
 *   Date      bytes 0-3: day number, int32
 *   Time      bytes 0-3: seconds of the day, int32
 *   DateTime  bytes 0-3: day number, int32; bytes 4-7: seconds, int32
 *   Number    bytes 0-7: IEEE 754 double
 *   String    bytes 0-7: pointer to a text. As an argument, the host's text,
 *             which the library only reads. As a result, the host puts the
 *             address of its output buffer of UF_STRING_RESULT_UNITS units
 *             there; the library writes a terminated text of at most that
 *             many units, terminator included, and leaves the address.
 * A Date or Time result writes bytes 0-3 only; bytes 4-7 keep what the host
 * put there.
 *
 * Day numbers: day 0 is 1 January -4713 (Julian calendar); from the year 1
 * on a day number is the Julian Day Number minus one (1 January 2000 is
 * 2451544); the last day is 31 December 32767 (13689324). Dates up to 14
 * October 1582 are Julian, dates from 15 October 1582 Gregorian. So the
 * ten days 5 to 14 October 1582 are valid Julian dates and get the numbers
 * of 15 to 24 October 1582 (1582/10/10 gives 2299165, the number of 20
 * October); 4 October 1582 is 2299159, the day before 15 October. The year
 * 0 is accepted and counts as the year -1. Seconds of the day run from 0
 * to 86399. Numbers count hundredths of a second (13:45:07 is 4950700).
 *
 * -1 marks an invalid date or time and is never the number of a valid
 * one: a month outside 1 to 12 or a day outside its month gives the day
 * -1; hours outside 0 to 23, or minutes or seconds outside 0 to 59, give
 * the seconds -1. DTSToDateW, DTSToDateTimeW (day and seconds each on its
 * own) and DTSToTimeFieldW write it; DateTimeToDate and DateTimeToTime
 * pass it through, and DateTimeToSeconds gives 100 times the seconds as
 * they are (-1 gives -100). DTSToSecondsW and DTSToTimeStringW validate
 * nothing and never give -1 as a marker.
 *
 * A String argument whose text pointer is null reads as the empty text:
 * DTSToDateW gives 1721423 (1 January of the year 1, what a text without
 * a readable year gives), DTSToTimeStringW the empty text, DTSToSecondsW 0,
 * DTSToDateTimeW the day -1 and the seconds 0, DTSToTimeFieldW 0, all
 * under UFStatusOk. Texts shorter than the layout read the same way from
 * their terminator on.
 */
#define UF_VALUE_SIZE 8
#define UF_VALUE_DAY 0
#define UF_VALUE_SECONDS 4
#define UF_INVALID (-1)
#define UF_FIRST_DAY 0
#define UF_LAST_DAY 13689324
#define UF_SECONDS_PER_DAY 86400
#define UF_HUNDREDTHS_PER_SECOND 100
#define UF_STRING_RESULT_UNITS 511

/* ---- UFInvocation: one formula call, owned by the host ------------------
 *   bytes  0-1   the host's, not touched
 *   bytes  2-9   result area: the result, in its type's value layout
 *   bytes 10-29  the host's, not touched
 *   bytes 30-37  pointer to the first UFArgument node; null: no argument
 * The library touches nothing past byte 37; a host may make the record
 * longer. Fill all of it (zeros will do) before the call. */
#define UF_INVOCATION_RESULT_AREA 2
#define UF_INVOCATION_FIRST_ARGUMENT 30
#define UF_INVOCATION_SIZE 38

/* ---- UFArgument: one argument node, owned by the host -------------------
 *   bytes  0-1   the host's, not touched
 *   bytes  2-9   pointer to the next node; null in the last
 *   bytes 10-15  the host's, not touched
 *   bytes 16-23  value area: the argument, in its type's value layout
 * Every function takes one argument, so one node, its next pointer null. */
#define UF_ARGUMENT_NEXT 2
#define UF_ARGUMENT_VALUE 16
#define UF_ARGUMENT_SIZE 24

/* ---- The catalog, owned by the library ----------------------------------
 * Header, 10 bytes of the library's static storage at one address while
 * the library is loaded (UF12GetFunctionDefinitions returns its address,
 * or null when memory for the entries ran out):
 *   bytes 0-1   uint16: 10 once the catalog is built, also after
 *               UFTerminate
 *   bytes 2-9   pointer to the first entry; after UFTerminate still the
 *               released array's address, not to be read, until the next
 *               build writes the new one
 * Entries, UF_CATALOG_ENTRY_SIZE bytes each, back to back: the
 * functions in index order, then a terminator entry whose prototype text is
 * null. Each entry:
 *   bytes  0-7   prototype text, "Date DTSToDateW (String)": the result
 *                type, the name and the argument type
 *   bytes  8-15  template text, "DTSToDateW (!)"
 *   bytes 16-23  description line in the product locale's language. It
 *                begins with a tab (U+0009), "\tDTSToDateW (DateTimeString)";
 *                empty when no lines were loaded before the catalog was
 *                built. Valid only until UFSetProductLocale changes the
 *                locale, which puts a new copy here
 *   bytes 24-31  reserved, null
 *   bytes 32-35  uint32 function index, the one to pass to UF12CallFunction
 *   bytes 36-41  three uint16 attribute words, 0
 *   bytes 42-43  reserved, 0
 * A text field the library could not fill (memory ran out) is null. */
#define UF_CATALOG_HEADER_WORD 0
#define UF_CATALOG_HEADER_WORD_VALUE 10
#define UF_CATALOG_ENTRIES 2
#define UF_CATALOG_HEADER_SIZE 10
#define UF_CATALOG_ENTRY_SIZE 44
#define UF_CATALOG_ENTRY_COUNT (UFFunctionCount + 1) /* the functions and the terminator */
#define UF_ENTRY_PROTOTYPE 0
#define UF_ENTRY_TEMPLATE 8
#define UF_ENTRY_DESCRIPTION 16
#define UF_ENTRY_FUNCTION_INDEX 32

/* The function indexes, in catalog order. */
enum UFFunctionIndex {
  UFDTSToDateW = 0,        /* Date DTSToDateW (String) */
  UFDTSToTimeStringW = 1,  /* String DTSToTimeStringW (String) */
  UFDTSToSecondsW = 2,     /* Number DTSToSecondsW (String) */
  UFDTSToDateTimeW = 3,    /* DateTime DTSToDateTimeW (String) */
  UFDTSToTimeFieldW = 4,   /* Time DTSToTimeFieldW (String) */
  UFDateTimeToDate = 5,    /* Date DateTimeToDate (dateTime) */
  UFDateTimeToTime = 6,    /* Time DateTimeToTime (dateTime) */
  UFDateTimeToSeconds = 7, /* Number DateTimeToSeconds (dateTime) */
  UFFunctionCount          /* the number of functions, one past the last index */
};

/* ---- UFErrorInfo, the record passed to UF12ErrorRecovery ----------------
 *   bytes 0-1   the host's, not touched
 *   bytes 2-3   uint16 message index: 0 "No Error.", k from 1 to
 *               UFFunctionCount the description line of function k-1; others the empty text
 * UF12ErrorRecovery returns the library's own static text, not a copy,
 * valid while the library is loaded, never to be freed; a null record
 * gives the empty text. Texts 1 to UFFunctionCount are the buffers the description
 * lines are loaded into: empty until lines are loaded, they begin with a
 * tab, and UFInitialize and a UFSetProductLocale with a new value rewrite
 * them in place, so a pointer the host holds shows the new text. */
#define UF_ERROR_INFO_MESSAGE_INDEX 2
#define UF_ERROR_INFO_SIZE 4

/* ---- The ten entry points, C linkage, found by name ---------------------
 * UFInitialize, UFTerminate, UFSetProductLocale and the catalog's first
 * build change the library's state: a host runs them on one thread and
 * never beside another call. Calls of UF12CallFunction on different
 * invocation records may run on several threads at once. */
UF_API int32_t UF_CALL UFInitialize(void);  /* always 0 */
UF_API int32_t UF_CALL UFTerminate(void);   /* always 0 */
UF_API uint16_t UF_CALL UFGetVersion(void); /* 0x0C00: the UF12 interface */
UF_API void UF_CALL UFStartJob(void);       /* does nothing */
UF_API void UF_CALL UFEndJob(void);         /* does nothing */
/* A Windows locale id, 0 at load. A value equal to the stored one in all
 * 32 bits does nothing; the low 16 bits pick the language. */
UF_API void UF_CALL UFSetProductLocale(int32_t locale);
UF_API unsigned char* UF_CALL UF12GetFunctionDefinitions(void);
UF_API UFStatus UF_CALL UF12CallFunction(uint32_t index, UFInvocation* invocation);
UF_API UFStatus UF_CALL UF12CallMemCalcFunction(uint32_t index, void* request);
UF_API const UFChar16* UF_CALL UF12ErrorRecovery(const void* errorInfo);

/* Their types, for the addresses that GetProcAddress or dlsym give. */
typedef int32_t(UF_CALL* UFInitializeFunction)(void);
typedef int32_t(UF_CALL* UFTerminateFunction)(void);
typedef uint16_t(UF_CALL* UFGetVersionFunction)(void);
typedef void(UF_CALL* UFStartJobFunction)(void);
typedef void(UF_CALL* UFEndJobFunction)(void);
typedef void(UF_CALL* UFSetProductLocaleFunction)(int32_t locale);
typedef unsigned char*(UF_CALL* UF12GetFunctionDefinitionsFunction)(void);
typedef UFStatus(UF_CALL* UF12CallFunctionFunction)(uint32_t index, UFInvocation* invocation);
typedef UFStatus(UF_CALL* UF12CallMemCalcFunctionFunction)(uint32_t index, void* request);
typedef const UFChar16*(UF_CALL* UF12ErrorRecoveryFunction)(const void* errorInfo);

/* ---- Field access at a byte offset, correct at any address -------------- */
#ifdef __cplusplus
#define UF_BYTES_(record) static_cast<const unsigned char*>(record)
#define UF_MUTABLE_BYTES_(record) static_cast<unsigned char*>(record)
#else
#define UF_BYTES_(record) ((const unsigned char*)(record))
#define UF_MUTABLE_BYTES_(record) ((unsigned char*)(record))
#endif

/* UFLoadUInt16, UFLoadUInt32, UFLoadInt32, UFLoadDouble, UFLoadPointer:
 *   TYPE UFLoad...(const void* record, size_t offset)
 * UFStoreUInt16, UFStoreInt32, UFStoreDouble, UFStorePointer:
 *   void UFStore...(void* record, size_t offset, TYPE value)
 * read and write the field of that type at `offset` bytes into `record`. */
#define UF_DEFINE_LOAD_(name, type)                                                                          \
  static inline type name(const void* record, size_t offset) {                                               \
    type value;                                                                                              \
    memcpy(&value, UF_BYTES_(record) + offset, sizeof value);                                                \
    return value;                                                                                            \
  }
#define UF_DEFINE_STORE_(name, type)                                                                         \
  static inline void name(void* record, size_t offset, type value) {                                         \
    memcpy(UF_MUTABLE_BYTES_(record) + offset, &value, sizeof value);                                        \
  }
UF_DEFINE_LOAD_(UFLoadUInt16, uint16_t)
UF_DEFINE_LOAD_(UFLoadUInt32, uint32_t)
UF_DEFINE_LOAD_(UFLoadInt32, int32_t)
UF_DEFINE_LOAD_(UFLoadDouble, double)
UF_DEFINE_LOAD_(UFLoadPointer, void*)
UF_DEFINE_STORE_(UFStoreUInt16, uint16_t)
UF_DEFINE_STORE_(UFStoreInt32, int32_t)
UF_DEFINE_STORE_(UFStoreDouble, double)
UF_DEFINE_STORE_(UFStorePointer, const void*)

/* The catalog entry at `position` (0 to UFFunctionCount, the last the
 * terminator) of the array the header's UF_CATALOG_ENTRIES field points
 * to. */
static inline const unsigned char* UFCatalogEntry(const void* entries, size_t position) {
  return UF_BYTES_(entries) + position * UF_CATALOG_ENTRY_SIZE;
}

#ifdef __cplusplus
}
#endif

#endif /* DTSTRING_H */
