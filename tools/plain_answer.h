// Whether an answer text goes out as it is: most answers hold no byte the batch protocol
// escapes (backslash, bytes below 0x20, 0x7F), and telling so 16 bytes at a time is much
// cheaper than escaping byte by byte.
#pragma once

#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace coinfold::fmt {

// Room a buffer needs past the text for HoldsNoEscapedByte to read whole blocks.
inline constexpr std::size_t kPlainCheckSlack = 16;

// TEXT[0, SIZE) is checked; TEXT must have kPlainCheckSlack writable bytes after SIZE (they
// are cleared, then ignored).
inline bool HoldsNoEscapedByte(char* text, std::size_t size) {
#if defined(__SSE2__)
  std::memset(text + size, 0, kPlainCheckSlack);
  const __m128i below_space_max = _mm_set1_epi8(0x1F);
  const __m128i del = _mm_set1_epi8(0x7F);
  const __m128i backslash = _mm_set1_epi8('\\');
  for (std::size_t i = 0; i < size; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(block, below_space_max), block);
    const __m128i special =
        _mm_or_si128(low, _mm_or_si128(_mm_cmpeq_epi8(block, del), _mm_cmpeq_epi8(block, backslash)));
    unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(special));
    if (size - i < 16) hits &= (1u << (size - i)) - 1;  // the cleared bytes past the text
    if (hits != 0) return false;
  }
  return true;
#else
  for (std::size_t i = 0; i < size; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F || byte == '\\') return false;
  }
  return true;
#endif
}

}  // namespace coinfold::fmt
