// Small text helpers for matching what a user typed against what a plug-in
// reports, and for reading numbers strictly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text without leading and trailing blanks (spaces and tabs).
std::string trimBlanks(std::string_view text);

// Equal after trimming blanks and ignoring ASCII case.
bool sameNameLoosely(std::string_view a, std::string_view b);

// The whole text (blanks around it allowed) as a finite number, or nothing.
std::optional<double> parseNumber(std::string_view text);

// The whole text (blanks around it allowed) as a decimal integer without sign
// or fraction, or nothing.
std::optional<long long> parseCount(std::string_view text);

// The text in double quotes, for error messages that list names.
std::string quoted(std::string_view text);
