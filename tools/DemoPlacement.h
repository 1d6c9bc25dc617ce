#pragma once

#include "DemoSchool.h"

#include <cstdint>
#include <vector>

// The demo school's own constructive placement: lesson blocks, most
// constrained first, each at the best free position that breaks none of the
// hard rules (no clash of class, teacher or room, no forbidden hour, no block
// across a break, one lesson of an assignment per day, lunch kept, hours per
// day and in a row within the limits), and a free room of the right type.
// Members of a subject group are placed together. An attempt that gets stuck
// starts again with the next seed.
class CDemoPlacement {
public:
    explicit CDemoPlacement(const CDemoSchool& school);

    // Places every lesson; false when every attempt got stuck.
    bool Run(std::uint64_t seed, std::vector<CDemoSchool::SLesson>* lessons, int attempts = 40);

private:
    struct SUnit {
        std::vector<int> members; // assignment indices
        int duracao = 0;
        std::vector<int> classes, teachers;
        int difficulty = 0;
    };
    struct SState;

    void BuildUnits();
    bool Attempt(std::uint64_t seed, std::vector<CDemoSchool::SLesson>* lessons);

    const CDemoSchool& m_school;
    std::vector<SUnit> m_units;
    std::uint32_t m_teachingMask = 0;
    std::vector<bool> m_homeRoom; // a preferred room of some assignment
};
