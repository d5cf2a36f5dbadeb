// drovanelle compare A B [--tolerance DB]: whether two renders are the same.
// Exit status 0 when they are (every sample, or a difference peaking at or
// below DB dBFS), 1 when they differ, 2 when a file cannot be read or the
// command line is wrong.
#pragma once

int compareMain(int argc, char** argv);
