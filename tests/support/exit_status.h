// How a child process ended, in words for a test's expectation.
#ifndef CUBARIUM_TESTS_EXIT_STATUS_H
#define CUBARIUM_TESTS_EXIT_STATUS_H

#include <string>

// How a child process ended, from its waitpid status, in words that read well
// in a test's expectation: "exit status 0", "killed by signal 9".
std::string describeExit(int status);

#endif
