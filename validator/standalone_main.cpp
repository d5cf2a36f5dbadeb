// drovanelle-validate: the validator on its own.
#include "validator/validate_main.h"

int main(int argc, char** argv) { return validateMain(argc, argv); }
