// Splitting a request line into its TAB-separated fields, in one pass that also tells whether
// the line holds a backslash (and so whether any field needs decoding). A batch line is short
// and read once: a search per TAB and one more for the backslash cost a library call each.
#pragma once

#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace coinfold::fmt {

struct SplitLine {
  std::size_t count = 0;      // fields found, at most the caller's limit
  bool too_many = false;      // the line has more fields than the limit
  bool any_backslash = false; // only meaningful when !too_many
};

namespace field_split_detail {

// Records the field that ends at the TAB at POS; false once that TAB starts one field too many.
inline bool EndField(std::string_view line, std::size_t pos, std::string_view* fields,
                     std::size_t limit, std::size_t& start, SplitLine& split) {
  if (split.count + 1 == limit) return false;
  fields[split.count++] = std::string_view(line.data() + start, pos - start);
  start = pos + 1;
  return true;
}

}  // namespace field_split_detail

// Puts the fields of LINE in FIELDS (room for LIMIT, LIMIT >= 1). A line with more than LIMIT
// fields reports too_many and no fields are to be used.
inline SplitLine SplitFields(std::string_view line, std::string_view* fields, std::size_t limit) {
  using field_split_detail::EndField;
  SplitLine split;
  std::size_t start = 0;
  std::size_t i = 0;
  const std::size_t size = line.size();
  const char* data = line.data();
#if defined(__SSE2__)
  if (size >= 16) {
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i backslash = _mm_set1_epi8('\\');
    unsigned seen_backslash = 0;
    // Whole blocks, then the last 16 bytes again with the bytes already looked at masked off.
    for (;;) {
      const bool last = i + 16 >= size;
      const std::size_t at = last ? size - 16 : i;
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
      const unsigned fresh = last ? ~0u << (i - at) : ~0u;
      unsigned tabs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, tab))) & fresh;
      seen_backslash |= static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, backslash)));
      while (tabs != 0) {
        const std::size_t pos = at + static_cast<std::size_t>(__builtin_ctz(tabs));
        tabs &= tabs - 1;
        if (!EndField(line, pos, fields, limit, start, split)) {
          split.too_many = true;
          return split;
        }
      }
      if (last) break;
      i += 16;
    }
    split.any_backslash = seen_backslash != 0;
    fields[split.count++] = std::string_view(data + start, size - start);
    return split;
  }
#endif
  for (; i < size; ++i) {
    if (data[i] == '\\') split.any_backslash = true;
    if (data[i] == '\t' && !EndField(line, i, fields, limit, start, split)) {
      split.too_many = true;
      return split;
    }
  }
  fields[split.count++] = std::string_view(data + start, size - start);
  return split;
}

}  // namespace coinfold::fmt
