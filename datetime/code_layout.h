// How the core's code is laid out: into the routines of the host edge, and
// apart from the paths that few texts take.
//
// Each string function is called by one routine of the host edge, in
// another translation unit, and its path for a text in the layout is meant
// to run inline there: a call would open a frame that saves the
// callee-saved registers (on Windows x64 also rsi, rdi and xmm6 to xmm15).
// Every other text takes a slow path, out of line, and so does a date
// that is not common, its fields passed in registers: the inline path
// then saves on entry only the registers it needs itself.
//
// DTS_INLINED_INTO_ROUTINE: inlined into the routine, or into the slow
// path that calls it, across translation units. gcc, optimising the
// library at link time, inlines everything the flattened routine calls
// (routines.h), and warns of always_inline on a function not declared
// inline; clang's flatten inlines only the calls written in the flattened
// function itself, so under clang alone it says always_inline.
// DTS_SLOW_PATH: out of line, under both compilers; DTS_RARELY at its
// call places it apart.
// DTS_RARE_STEP: a rare step inside a fast path, such as a short field of
// the scan. Where a rare path is inlined beside a fast one, the function
// saves on entry every register the rare path needs, also when the fast
// path is taken: in clang's code that costs more than a call of the rare
// step would, in gcc's code less, so it is out of line under clang alone.
#pragma once

#if defined(__clang__)
#define DTS_INLINED_INTO_ROUTINE [[gnu::always_inline]]
#define DTS_RARE_STEP [[gnu::noinline]]
#else
#define DTS_INLINED_INTO_ROUTINE
#define DTS_RARE_STEP
#endif
#define DTS_SLOW_PATH [[gnu::noinline]]

// A condition that a host's texts rarely meet, so that the code that
// follows it is placed apart and the fast path falls through.
#define DTS_RARELY(condition) __builtin_expect(static_cast<bool>(condition), false)

// Where a reading's value goes: each string function hands its value to
// its caller's `give` and returns what that returns, so that a routine
// stores the value where it is read and the slow path's call, which
// stores its own, is the routine's last act: a jump, for which the inline
// path saves no register. AsItIs gives the value itself.
struct AsItIs {
  template <typename Value> Value operator()(Value value) const { return value; }
};

// A slow path: kRead's value of `arguments`, handed to `give`.
template <auto kRead, typename Give, typename... Arguments>
DTS_SLOW_PATH auto GiveOutOfLine(Give give, Arguments... arguments) {
  return give(kRead(arguments...));
}
