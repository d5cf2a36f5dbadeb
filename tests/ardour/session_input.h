// Puts an audio file on the one track of a saved session, as Ardour's import
// does when it embeds a file (uses it where it lies) rather than copying it,
// and sets the session range to the file's length: Ardour's Lua API has no
// import without its editor window. Throws when the session file does not
// look as Ardour 7 saves one.
#pragma once

#include <cstdint>
#include <string>

void addInputToSession(const std::string& sessionPath, const std::string& audioPath, int channels,
                       int64_t frames);
