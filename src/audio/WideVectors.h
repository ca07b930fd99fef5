#pragma once

/// PALD_WITH_WIDE_VECTORS before a function whose loops vectorise makes it take the
/// processor's wider vectors (AVX2) where it has them, chosen when the program loads, so the
/// same build still runs on processors without them. Only for loops of whole numbers, or of
/// multiplications, additions and their like each rounded on its own (AVX2 brings no fused
/// multiply-add), so that every width gives the same values to the bit.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__)
#define PALD_WITH_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define PALD_WITH_WIDE_VECTORS
#endif
