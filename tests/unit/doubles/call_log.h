// The log of calls that the test doubles keep, one line per call.
#ifndef CUBARIUM_TESTS_CALL_LOG_H
#define CUBARIUM_TESTS_CALL_LOG_H

#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// The SDL and Xlib doubles, the recording objects of the shell's tests and
// the GL double's glClear report each call as one line of text, its name and
// its exact arguments, so tests compare call streams; the rest of GL is kept
// as state (gl_double.h). Floating-point arguments are printed with 17 significant digits, so two
// lines are equal exactly when the values they carry are.

// An argument that is already text and goes into the line as it stands (the
// name of a GL constant, for instance).
struct Verbatim {
    std::string text;
};

inline std::string formatArg(const Verbatim &v)
{
    return v.text;
}
std::string formatArg(double value);
std::string formatArg(const char *text);
template <class T, std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, int> = 0>
std::string formatArg(T value)
{
    return std::to_string(static_cast<long long>(value));
}

std::string joinCall(const std::string &name, const std::vector<std::string> &args);

template <class... Args> std::string call(const std::string &name, const Args &...args)
{
    const std::vector<std::string> parts{formatArg(args)...};
    return joinCall(name, parts);
}

// The names of the bits set in a mask, joined by '|', in the order given;
// bits without a name are appended as one hexadecimal number.
Verbatim maskNames(unsigned long mask,
                   std::initializer_list<std::pair<unsigned long, const char *>> names);

// Where the lines go. By default they are kept in memory for recorded();
// after sendCallsTo(fd) each line is written to fd at once, unbuffered, which
// is how a forked child reports to its parent.
void record(const std::string &line);
const std::vector<std::string> &recorded();
void clearRecorded();
void sendCallsTo(int fd);

#endif
