// Whether the paths that need x86-64 instructions (the pairing pool's BMI2 select, the
// generator's AVX2 and AVX-512 fills) are built. They still run only where the processor
// has the instructions; a portable build leaves them out, as on other processors.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && \
    !defined(QUILLMERE_PORTABLE_ONLY)
#define QUILLMERE_X86_PATHS 1
#endif
