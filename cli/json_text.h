// Pieces of JSON text for `info --json`.
#pragma once

#include <string>
#include <string_view>

// A JSON string literal. Texts from plug-ins are not always UTF-8; a byte that
// does not start a valid UTF-8 sequence is taken as Latin-1, so the output is
// always valid JSON.
std::string jsonString(std::string_view text);

// A JSON number; non-finite values have no JSON form and become null.
std::string jsonNumber(double value);
