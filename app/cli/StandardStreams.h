#pragma once

// Readies standard output and error for the command-line faces: the bytes written are the bytes
// the reader gets (a PDF or PNG on stdout is never changed on the way, a line ends in "\n" on
// every system), and UTF-8 text shows as such in a console. One implementation per system.
void prepareStandardStreams();
