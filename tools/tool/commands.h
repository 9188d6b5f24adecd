// The subcommands of selkhar-tool.  Each gets argv[0] = its own name and the
// arguments after it, prints its result on stdout and returns the exit status
// (0 done, 1 a check found problems, 2 bad arguments or an unreadable file).
// Each command lives in a file of its own; tool_main.cpp lists them.
#pragma once

int Bd1Command(int argc, char** argv);      // block map files
int Pd1Command(int argc, char** argv);      // point files
int LintCommand(int argc, char** argv);     // missions and add-ons
int PreviewCommand(int argc, char** argv);  // every model and texture drawn to PNG
int MapCommand(int argc, char** argv);      // map sources into block files
int MissionCommand(int argc, char** argv);  // mission sources into point and briefing files
