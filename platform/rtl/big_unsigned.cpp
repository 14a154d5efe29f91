/*
 * Does exact arithmetic on numbers held as 32-bit limbs, lowest first, in a fixed array. The
 * operations change the number in place and keep its top limb in use non-zero, with zero as no
 * limbs at all; BitLength, Compare and the division rely on that. Limbs from size_ upwards hold
 * leftovers, so code that grows a number must write them before use.
 */
#include "rtl/big_unsigned.h"

#include <cstdlib>

namespace rtl {

// 2^32 + 5 becomes the limbs 5, 1; zero stores nothing.
BigUnsigned::BigUnsigned(u128 v) {
  while (v != 0) {
    limbs_[size_++] = static_cast<std::uint32_t>(v);
    v >>= 32;
  }
}

int BigUnsigned::BitLength() const {
  if (size_ == 0) return 0;
  // __builtin_clz is undefined for 0, which the non-zero top limb rules out. The limbs 5, 1 give
  // 32 + 1 = 33 bits.
  return (size_ - 1) * 32 + (32 - __builtin_clz(limbs_[size_ - 1]));
}

void BigUnsigned::Trim() {
  while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
}

void BigUnsigned::MulSmall(std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (int i = 0; i < size_; ++i) {
    // Cannot overflow: (2^32 - 1)^2 plus a carry below 2^32 is still less than 2^64.
    const std::uint64_t p = std::uint64_t{limbs_[i]} * factor + carry;
    limbs_[i] = static_cast<std::uint32_t>(p);
    carry = p >> 32;
  }
  if (carry != 0) {
    // The conversions stay far below the capacity; running out is a programming error.
    if (size_ == kCapacityLimbs) std::abort();
    limbs_[size_++] = static_cast<std::uint32_t>(carry);
  }
  Trim();
}

void BigUnsigned::AddSmall(std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (int i = 0; i < size_ && carry != 0; ++i) {
    const std::uint64_t s = std::uint64_t{limbs_[i]} + carry;
    limbs_[i] = static_cast<std::uint32_t>(s);
    carry = s >> 32;
  }
  // Also the way a zero number takes its first limb, as the loop does not run for it.
  if (carry != 0) {
    if (size_ == kCapacityLimbs) std::abort();
    limbs_[size_++] = static_cast<std::uint32_t>(carry);
  }
}

void BigUnsigned::MulPow5(int k) {
  constexpr std::uint32_t kPow5_13 = 1220703125;  // the largest power of five below 2^32
  // For k = 30 this multiplies by 5^13 twice and leaves 5^4 = 625 for the last step; the rest is
  // at most 5^12, which fits 32 bits.
  for (; k >= 13; k -= 13) MulSmall(kPow5_13);
  std::uint32_t rest = 1;
  for (; k > 0; --k) rest *= 5;
  if (rest != 1) MulSmall(rest);
}

void BigUnsigned::ShiftLeft(int bits) {
  if (size_ == 0 || bits == 0) return;
  const int limbs = bits / 32;
  const int within = bits % 32;
  const int new_size = size_ + limbs + 1;
  if (new_size > kCapacityLimbs) std::abort();
  limbs_[new_size - 1] = 0;
  // Runs from the top down so that no limb is overwritten before it is read. The high half joins
  // what the step before stored one place up, or the zero set above.
  for (int i = size_ - 1; i >= 0; --i) {
    const std::uint64_t wide = std::uint64_t{limbs_[i]} << within;
    limbs_[i + limbs + 1] |= static_cast<std::uint32_t>(wide >> 32);
    limbs_[i + limbs] = static_cast<std::uint32_t>(wide);
  }
  for (int i = 0; i < limbs; ++i) limbs_[i] = 0;
  size_ = new_size;
  Trim();
}

void BigUnsigned::ShiftRightOne() {
  for (int i = 0; i < size_; ++i) {
    std::uint32_t v = limbs_[i] >> 1;
    // The next limb is not shifted yet, so its lowest bit is still there to move down.
    if (i + 1 < size_) v |= limbs_[i + 1] << 31;
    limbs_[i] = v;
  }
  Trim();
}

void BigUnsigned::Subtract(const BigUnsigned& other) {
  std::int64_t borrow = 0;
  for (int i = 0; i < size_; ++i) {
    std::int64_t d = std::int64_t{limbs_[i]} - borrow - (i < other.size_ ? other.limbs_[i] : 0);
    borrow = d < 0 ? 1 : 0;
    // Adding 2^32 after a borrow brings the limb back into range: 2^32 - 1 first gives d = -1,
    // stored as 0xFFFFFFFF, and then 1 - 1 = 0, which Trim drops. A borrow left at the end would
    // be lost.
    limbs_[i] = static_cast<std::uint32_t>(d + (borrow << 32));
  }
  Trim();
}

int BigUnsigned::Compare(const BigUnsigned& a, const BigUnsigned& b) {
  // More limbs means a larger number only because neither has a zero limb on top.
  if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
  for (int i = a.size_ - 1; i >= 0; --i) {
    if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
  }
  return 0;
}

// Schoolbook long division in 32-bit limbs (Knuth's algorithm D): one estimated quotient limb
// per step, from the top two limbs of the remainder and the top limb of the divisor shifted so
// that its highest bit is set; the estimate is at most two too large and is corrected exactly.
u128 DivideToU128(BigUnsigned& numerator, const BigUnsigned& denominator) {
  // An upper bound on the quotient's length. At zero or below the numerator is the smaller number
  // and already the remainder.
  const int quotient_bits = numerator.BitLength() - denominator.BitLength() + 1;
  if (quotient_bits <= 0) return 0;
  if (quotient_bits > 128) std::abort();
  const int n = denominator.size_;
  const int m = numerator.size_ - n;  // quotient limbs - 1
  std::uint32_t* u = numerator.limbs_;
  // The general path reads the divisor's second limb, so a single limb is divided directly. rest
  // stays below v, so each partial quotient fits 32 bits.
  if (n == 1) {
    const std::uint64_t v = denominator.limbs_[0];
    std::uint64_t rest = 0;
    u128 quotient = 0;
    for (int i = numerator.size_ - 1; i >= 0; --i) {
      const std::uint64_t cur = rest << 32 | u[i];
      quotient = quotient << 32 | (cur / v);
      rest = cur % v;
      u[i] = 0;
    }
    u[0] = static_cast<std::uint32_t>(rest);
    numerator.size_ = 1;
    numerator.Trim();
    return quotient;
  }
  // The divisor normalised, and the numerator shifted alike into one more limb.
  const int shift = __builtin_clz(denominator.limbs_[n - 1]);
  // The tests of shift here and below avoid a shift by 32, which is undefined on a 32-bit limb.
  std::uint32_t v[BigUnsigned::kCapacityLimbs];
  for (int i = n - 1; i > 0; --i)
    v[i] = shift ? (denominator.limbs_[i] << shift | denominator.limbs_[i - 1] >> (32 - shift))
                 : denominator.limbs_[i];
  v[0] = denominator.limbs_[0] << shift;
  if (numerator.size_ == BigUnsigned::kCapacityLimbs) std::abort();
  u[numerator.size_] = shift ? u[numerator.size_ - 1] >> (32 - shift) : 0;
  // Downwards, so that u[i - 1] is still unshifted when its high bits are taken.
  for (int i = numerator.size_ - 1; i > 0; --i)
    u[i] = shift ? (u[i] << shift | u[i - 1] >> (32 - shift)) : u[i];
  u[0] <<= shift;

  constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
  u128 quotient = 0;
  for (int j = m; j >= 0; --j) {
    const std::uint64_t top = std::uint64_t{u[j + n]} << 32 | u[j + n - 1];
    std::uint64_t qhat = top / v[n - 1];
    std::uint64_t rhat = top % v[n - 1];
    while (qhat >= kBase || qhat * v[n - 2] > (rhat << 32 | u[j + n - 2])) {
      --qhat;
      rhat += v[n - 1];
      // Past this point rhat << 32 would overflow, and the estimate can no longer be too large by
      // this test.
      if (rhat >= kBase) break;
    }
    // u[j .. j+n] -= qhat * v; added back once when that went below zero.
    std::int64_t borrow = 0;
    std::uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
      const std::uint64_t p = qhat * v[i] + carry;
      carry = p >> 32;
      const std::int64_t t = std::int64_t{u[i + j]} - borrow - std::int64_t(p & 0xFFFFFFFFu);
      u[i + j] = static_cast<std::uint32_t>(t);
      borrow = t < 0 ? 1 : 0;
    }
    const std::int64_t t = std::int64_t{u[j + n]} - borrow - std::int64_t(carry);
    u[j + n] = static_cast<std::uint32_t>(t);
    if (t < 0) {
      --qhat;
      std::uint64_t c = 0;
      for (int i = 0; i < n; ++i) {
        const std::uint64_t sum = std::uint64_t{u[i + j]} + v[i] + c;
        u[i + j] = static_cast<std::uint32_t>(sum);
        c = sum >> 32;
      }
      // The carry cancels the borrow that made this limb negative, modulo 2^32.
      u[j + n] = static_cast<std::uint32_t>(u[j + n] + c);
    }
    quotient = quotient << 32 | qhat;
  }
  // The remainder is in the low N limbs, still shifted.
  for (int i = 0; i < n; ++i)
    u[i] = shift ? (u[i] >> shift | (i + 1 < n ? u[i + 1] << (32 - shift) : 0)) : u[i];
  for (int i = n; i <= numerator.size_; ++i) u[i] = 0;
  // The remainder is below the denominator, so N limbs hold it; Trim drops the zero ones on top.
  numerator.size_ = n;
  numerator.Trim();
  return quotient;
}

}  // namespace rtl
