// Prints the text of the message box titled "Cubarium" that is up on the
// desktop, as its user reads it, for the tests that run the program under
// Wine: a console program, run in the same prefix while the box waits.
// Exits 1 when no such box is up.
#include <cstdio>
#include <string>
#include <windows.h>

namespace {

BOOL CALLBACK printStatic(HWND child, LPARAM)
{
    char className[32] = "";
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Static") != 0) {
        return TRUE;
    }
    std::string text(static_cast<size_t>(GetWindowTextLengthA(child)) + 1, '\0');
    text.resize(
        static_cast<size_t>(GetWindowTextA(child, text.data(), static_cast<int>(text.size()))));
    if (!text.empty()) {
        std::printf("%s\n", text.c_str());
    }
    return TRUE;
}

} // namespace

int main()
{
    // A dialog's window class is #32770.
    const HWND box = FindWindowA("#32770", "Cubarium");
    if (box == nullptr) {
        std::fputs("message_box_text: no message box titled Cubarium\n", stderr);
        return 1;
    }
    EnumChildWindows(box, printStatic, 0);
    return 0;
}
