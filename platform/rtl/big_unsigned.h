// A fixed-capacity unsigned big integer for the exact slow paths of the number conversions.
// Every quantity they build (a 63-digit integer times 5^5000, a significand shifted across the
// whole extended range) stays far below the capacity, so no heap is used.
#pragma once

#include <cstdint>

#include "rtl/extended_bits.h"

namespace rtl {

class BigUnsigned {
 public:
  static constexpr int kCapacityLimbs = 640;  // 20480 bits

  BigUnsigned() = default;
  explicit BigUnsigned(u128 v);
  // Copies only the limbs in use.
  BigUnsigned(const BigUnsigned& other) : size_(other.size_) {
    for (int i = 0; i < size_; ++i) limbs_[i] = other.limbs_[i];
  }
  BigUnsigned& operator=(const BigUnsigned& other) {
    size_ = other.size_;
    for (int i = 0; i < size_; ++i) limbs_[i] = other.limbs_[i];
    return *this;
  }

  bool IsZero() const { return size_ == 0; }
  int BitLength() const;

  void MulSmall(std::uint32_t factor);
  void AddSmall(std::uint32_t addend);
  void MulPow5(int k);
  void ShiftLeft(int bits);
  void ShiftRightOne();
  // *this -= other; requires *this >= other.
  void Subtract(const BigUnsigned& other);

  static int Compare(const BigUnsigned& a, const BigUnsigned& b);

 private:
  friend u128 DivideToU128(BigUnsigned& numerator, const BigUnsigned& denominator);

  void Trim();
  int size_ = 0;  // limbs in use; the top one is not zero
  std::uint32_t limbs_[kCapacityLimbs];
};

// floor(NUMERATOR / DENOMINATOR), which the caller knows to be below 2^128; NUMERATOR is left
// holding the remainder. DENOMINATOR must not be zero.
u128 DivideToU128(BigUnsigned& numerator, const BigUnsigned& denominator);

}  // namespace rtl
