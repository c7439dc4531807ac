// The log the test doubles write their calls to.
#include "call_log.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

std::vector<std::string> lines;
// A negative descriptor means that lines are kept in memory.
int sinkFd = -1;

// A write may take only part of the text, so the loop goes on from where it stopped, and starts
// again after a signal. On any other error the rest is dropped without telling the caller.
void writeAll(int fd, const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        done += static_cast<size_t>(n);
    }
}

} // namespace

std::string formatArg(double value)
{
    char text[32];
    // Whole numbers stay short, so 1 prints as 1, while 0.05 prints as 0.050000000000000003.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string formatArg(const char *text)
{
    // The quotes keep a null pointer apart from the text NULL.
    return text == nullptr ? "NULL" : "\"" + std::string(text) + "\"";
}

std::string joinCall(const std::string &name, const std::vector<std::string> &args)
{
    std::string line = name + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        line += (i == 0 ? "" : ",") + args[i];
    }
    return line + ")";
}

Verbatim maskNames(unsigned long mask,
                   std::initializer_list<std::pair<unsigned long, const char *>> names)
{
    std::string text;
    for (const auto &[bit, name] : names) {
        if ((mask & bit) != 0) {
            text += (text.empty() ? "" : "|") + std::string(name);
            // Named bits are removed as they are found, so what remains is the unnamed part. An
            // empty mask yields 0.
            mask &= ~bit;
        }
    }
    if (mask != 0 || text.empty()) {
        char rest[32];
        std::snprintf(rest, sizeof rest, "%#lx", mask);
        text += (text.empty() ? "" : "|") + std::string(rest);
    }
    return {text};
}

void record(const std::string &line)
{
    if (sinkFd >= 0) {
        writeAll(sinkFd, line + "\n");
    } else {
        lines.push_back(line);
    }
}

const std::vector<std::string> &recorded()
{
    return lines;
}

void clearRecorded()
{
    lines.clear();
}

void sendCallsTo(int fd)
{
    sinkFd = fd;
}
