// The running window is matched to the menu entry whose StartupWMClass is its class or app_id.
#include "compositor.h"
#include "program_test.h"
#include "sdl_under_test.h"
#include "window_class.h"

#include <gtest/gtest.h>
#include <regex>

// Docks and task switchers show a running window with the icon and name of
// the menu entry whose StartupWMClass is the window's class (X11) or app_id
// (Wayland).
namespace {

std::string startupWmClass()
{
    return desktopEntryValue(CUBARIUM_DESKTOP_ENTRY, "StartupWMClass").value_or("");
}

class MenuEntry : public ProgramTest
{
};

// Docks read the class name; some match the instance name too.
TEST_F(MenuEntry, WindowClassIsTheEntrysStartupWMClass)
{
    const std::string wanted = startupWmClass();
    ASSERT_FALSE(wanted.empty()) << CUBARIUM_DESKTOP_ENTRY << " has no StartupWMClass";
    const auto found = windowClassOf(program().window());
    ASSERT_TRUE(found) << "the window has no WM_CLASS";
    EXPECT_EQ(found->name, wanted);
    EXPECT_EQ(found->instance, wanted);
}

// SDL names its Wayland surface's app_id in a request that no compositor
// shows its clients; the program's own Wayland library logs it.
TEST(MenuEntryOnWayland, AppIdIsTheEntrysStartupWMClass)
{
    const std::string wanted = startupWmClass();
    ASSERT_FALSE(wanted.empty()) << CUBARIUM_DESKTOP_ENTRY << " has no StartupWMClass";
    NestedWeston weston(NestedWeston::Clients::wayland);
    ASSERT_TRUE(weston.ready()) << "Weston's desktop did not show up; its log:\n" << weston.log();
    auto environment = weston.waylandClient();
    environment.emplace("WAYLAND_DEBUG", "client");
    ProgramInWeston program(weston, sdlUnderTest().command, environment);
    ASSERT_TRUE(program.ready())
        << "no window drew a frame on Weston's output; the program wrote:\n"
        << program.process().standardError().substr(0, 2000);
    const std::string log = program.process().standardError();
    const std::regex request(R"re(xdg_toplevel@\d+\.set_app_id\("([^"]*)"\))re");
    std::smatch appId;
    ASSERT_TRUE(std::regex_search(log, appId, request)) << "the program named no app_id";
    EXPECT_EQ(appId[1].str(), wanted);
}

} // namespace
