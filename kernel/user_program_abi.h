#pragma once
/* The binding of a user-coded program: a shared library NAME.so in the system directory that exports
   one C entry point. The entry gets the kernel vector as the suite's own programs see it and may name
   the program to chain to when it returns. Plain C, so that a user routine can be written in C or C++.

   The main menu offers the programs that USERCODE.GER (in the current directory) lists: pairs of
   fields, the program's name and a one-line description, separated by commas or line ends, at most
   20 pairs. Only a listed name of 1 to 8 characters A-Z, 0-9 and _, starting with a letter (case does
   not count), is ever loaded. */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this binding; the vector carries it in `abi`. */
#define AW_USER_PROGRAM_ABI 1
/* The name of the entry point the library exports. */
#define AW_USER_PROGRAM_ENTRY "aw_user_program"

typedef struct AwKernelVector {
    uint32_t abi;
    /* Opaque; passed back as the first argument of the functions below. */
    void* kernel;
    /* One call of the entry at `offset` (0x00 .. 0x60) with `count` words (at most 32) passed by
       reference: a multiplexed entry takes the function code first and the ArgumentCount last. The
       kernel writes results into the registered words and into the words it names. When the session
       ends inside a call (the operator quits, the input is used up), the call does not return: it
       unwinds through the entry point, so build user code with unwind tables (the default of gcc and
       clang for C and C++ on this platform). */
    void (*call)(void* kernel, uint8_t offset, int16_t* const* words, size_t count);
    /* The transfer buffer := length bytes of text (at most 255 are kept). */
    void (*transfer_put)(void* kernel, const char* text, size_t length);
    /* The transfer buffer over the start of buffer (size bytes); *length := the bytes copied. */
    void (*transfer_get)(void* kernel, char* buffer, size_t size, int16_t* length);
} AwKernelVector;

typedef struct AwUserProgramRun {
    /* The program's own name, upper case. */
    const char* name;
    /* The program chained to when the entry returns 0: "AWMENU" unless the entry writes another
       name; an empty name ends at the loader's prompt. */
    char next_program[9];
} AwUserProgramRun;

/* Returns 0 when done; any other value is reported as a run-time error of that number. */
typedef int (*AwUserProgramEntry)(const AwKernelVector* vector, AwUserProgramRun* run);

int aw_user_program(const AwKernelVector* vector, AwUserProgramRun* run);

#ifdef __cplusplus
}
#endif
