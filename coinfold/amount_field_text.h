// The texts an amount field writes for a value: the plain number while it is edited, the
// display text under its pattern, and the balance the sample writes. None of them is ever in
// exponent form, and each reads back, through CleanAmountText and the conversion, as the value
// it shows: "1E15" would read as 115.
//
// A field reads only the first 63 characters of its clean text (kConvertTextLimit), so the
// largest amount it can hold has 63 integer digits, 61 when negative (the clean text starts
// "-0"). A value beyond that (only a sum of two such amounts gets there) is written as the
// largest one a field can read back with the same precision: all nines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "rtl/extended.h"
#include "rtl/float_format.h"

namespace coinfold {

// The plain number a field shows while it is edited: the general format's 15 significant
// digits, written out in full ("1548.65", "-578.32", "1000000000000000", "0.00001"). Where 15
// digits do not read back as VALUE but 16 to 18 do (an amount as a display text keeps it:
// "12345678901234.56"), the fewest that do, so that an amount never changes by the field taking
// the focus.
std::string EditingText(rtl::Extended value, rtl::Separators seps);

// What a field shows for VALUE under PATTERN when it does not have the focus: the pattern
// formatting, except that values of 1E18 and more keep the pattern with all their integer
// digits, and that where the pattern gives the general format (its first section is empty) the
// number is written out in full with 15 significant digits. A result that would pass the 255
// characters a field holds loses its thousands separators, then (from 1E18 on, where they are
// all zeros) its decimals, then the pattern's other characters, so that no number is ever cut.
// Writes at most rtl::kResultLimit characters to OUT and returns how many.
std::size_t DisplayText(const rtl::FloatPattern& pattern, rtl::Extended value,
                        rtl::Separators seps, char* out);
std::string DisplayText(const rtl::FloatPattern& pattern, rtl::Extended value,
                        rtl::Separators seps);
std::string DisplayText(std::string_view pattern, rtl::Extended value, rtl::Separators seps);
// DisplayText of the value of the field text TEXT (AmountValue), the usual amounts written
// straight from their digits.
std::size_t DisplayTextOf(const rtl::FloatPattern& pattern, std::string_view text,
                          rtl::Separators seps, char* out);

// What the sample writes into Balance: the two NumericValues added in extended precision, in
// the general format's 15 significant digits written out in full.
std::string BalanceText(double amount, double discount, rtl::Separators seps);

}  // namespace coinfold
