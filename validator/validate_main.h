// The validator as a command: `drovanelle validate ...` or drovanelle-validate.
#pragma once

// argv[0] is the command's name; the options follow (validator_options.h).
// Returns 0 when every check passed, 1 when any failed, 2 for a usage error.
int validateMain(int argc, char** argv);
