// Literals and names as the bundle's Turtle files write them.
#pragma once

#include <optional>
#include <string>

// A decimal literal (always with a point, never an exponent) that reads back as
// exactly this float, whether a host parses it as a float or as a double that
// it then rounds to float. Empty for a value that is not finite.
std::string decimalLiteral(float value);

// A port symbol from a parameter name: lower case letters and digits, each run
// of other characters one underscore, none at either end ("LP <> HP " gives
// "lp_hp"). Empty when nothing is left or the result starts with a digit.
std::string portSymbol(const std::string& name);

// The last part of a preset's URI from its name: lower case letters and
// digits, each run of other characters one '-', none at either end.
std::string presetSlug(const std::string& name);

// A quoted Turtle string literal.
std::string quotedString(const std::string& text);

// The name without the trailing blanks that the host texts carry.
std::string trimmedName(const char* name);
