#include "rtl/big_unsigned.h"

#include <cstdlib>

namespace rtl {

BigUnsigned::BigUnsigned(u128 v) {
  while (v != 0) {
    limbs_[size_++] = static_cast<std::uint32_t>(v);
    v >>= 32;
  }
}

int BigUnsigned::BitLength() const {
  if (size_ == 0) return 0;
  return (size_ - 1) * 32 + (32 - __builtin_clz(limbs_[size_ - 1]));
}

void BigUnsigned::Trim() {
  while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
}

void BigUnsigned::MulSmall(std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (int i = 0; i < size_; ++i) {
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
  if (carry != 0) {
    if (size_ == kCapacityLimbs) std::abort();
    limbs_[size_++] = static_cast<std::uint32_t>(carry);
  }
}

void BigUnsigned::MulPow5(int k) {
  constexpr std::uint32_t kPow5_13 = 1220703125;  // the largest power of five below 2^32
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
    limbs_[i] = static_cast<std::uint32_t>(d + (borrow << 32));
  }
  Trim();
}

int BigUnsigned::Compare(const BigUnsigned& a, const BigUnsigned& b) {
  if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
  for (int i = a.size_ - 1; i >= 0; --i) {
    if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
  }
  return 0;
}

u128 DivideToU128(BigUnsigned& numerator, const BigUnsigned& denominator) {
  const int quotient_bits = numerator.BitLength() - denominator.BitLength() + 1;
  if (quotient_bits <= 0) return 0;
  if (quotient_bits > 128) std::abort();
  // Restoring division, one quotient bit at a time from the top: the quotients here are short
  // (about 70 bits) even when the operands run to thousands of bits.
  BigUnsigned shifted = denominator;
  shifted.ShiftLeft(quotient_bits - 1);
  u128 quotient = 0;
  for (int bit = quotient_bits - 1; bit >= 0; --bit) {
    if (BigUnsigned::Compare(numerator, shifted) >= 0) {
      numerator.Subtract(shifted);
      quotient |= u128{1} << bit;
    }
    shifted.ShiftRightOne();
  }
  return quotient;
}

}  // namespace rtl
