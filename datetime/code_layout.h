// How the core's code is laid out: across the library's translation units,
// into the routines of the host edge, and around its rare branches.
//
// Each string function is called by one routine of the host edge, in
// another translation unit. gcc, optimising the library at link time,
// inlines it there with everything it calls. clang's link-time inliner
// keeps the string functions and the calendar out of line, so that each
// call opens a second frame that saves the callee-saved registers again
// (on Windows x64 also rsi, rdi and xmm6 to xmm15). And where a rare path
// is inlined beside a fast one, the function saves on entry every register
// the rare path needs, also when the fast path is taken: in clang's code
// that costs more than a call of the rare path would, in gcc's code less.
//
// DTS_INLINED_INTO_ROUTINE: always inlined under clang, as gcc inlines it.
// DTS_RARE_PATH: out of line under clang, inlined as usual under gcc.
#pragma once

#if defined(__clang__)
#define DTS_INLINED_INTO_ROUTINE [[gnu::always_inline]]
#define DTS_RARE_PATH [[gnu::noinline]]
#else
#define DTS_INLINED_INTO_ROUTINE
#define DTS_RARE_PATH
#endif

// A condition that a host's texts rarely meet, so that the code that
// follows it is placed apart and the fast path falls through.
#define DTS_RARELY(condition) __builtin_expect(static_cast<bool>(condition), false)
