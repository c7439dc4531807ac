// Names table-driven test cases after their rows.
#ifndef CUBARIUM_TESTS_CASE_NAME_H
#define CUBARIUM_TESTS_CASE_NAME_H

#include <gtest/gtest.h>
#include <string>

// Names each case of a table-driven test after the `name` field of its row.
struct CaseName {
    template <class Row> std::string operator()(const testing::TestParamInfo<Row> &info) const
    {
        return info.param.name;
    }
};

#endif
