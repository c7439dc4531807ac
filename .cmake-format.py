# How the build's CMake files are laid out, for Debian 12's cmake-format
# (0.6): two spaces, lines of at most 100 columns, as the C++; arguments kept
# on as few lines as fit; comments left as written.
with section("format"):
    line_width = 100
    tab_size = 2
    max_subgroups_hwrap = 4
    max_pargs_hwrap = 20
    max_lines_hwrap = 4
    dangle_parens = False

with section("markup"):
    enable_markup = False
