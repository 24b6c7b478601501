#pragma once
// The program's start once Qt runs and installall() has filled every seam: the program drive's
// check, the setup preferences and tables, the put-back of moves a killed copy left, and the
// detailing screen with its event loop. quit: the start-up check for scripts (no screen; every
// box goes to standard error). Returns the process's exit status.
int startprogram(bool quit);

// SIGTERM, SIGHUP, SIGINT and the session manager's request at a logout end the program as its
// close does, with no box waiting for a person; a second while that runs ends it at once, this
// workstation's locks freed. startprogram installs it.
void endfromoutsideasclose();
