/*
 * Turns a school's assignments into a timetable by a randomised greedy search that never moves a
 * lesson once it is placed. The constructor prepares what stays the same between attempts: the
 * mask of teaching hours, the rooms preferred by some assignment and the units to place. Run calls
 * Attempt with one seed after another until one succeeds, and each attempt fills its own occupancy
 * tables from the school's marks and then from the units it places. The school is kept by
 * reference, so it must outlive this object, and its calendar, rooms, teachers, groups and marks
 * must be built first.
 */
#include "DemoPlacement.h"

#include "DemoRandom.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace {

// Hours of a day as a bit mask: bit h stands for hour h (1-based).
std::uint32_t HourBit(int hour) {
    // Bit 0 stays clear because hours start at 1, and an hour above 31 would shift past the width
    // of the mask. Attempt uses the same function for days in assignDays.
    return std::uint32_t{1} << hour;
}

// Hour 4 with duration 2 sets bits 4 and 5, which is 0x30.
std::uint32_t BlockMask(int hour, int duracao) {
    std::uint32_t mask = 0;
    for (int h = hour; h < hour + duracao; ++h)
        mask |= HourBit(h);
    return mask;
}

} // namespace

// What one attempt has placed so far. Busy hours count towards daily limits, runs, lunch and gaps,
// while banned hours only block, so the two are kept apart. With 5 days, owner 2 on day 3 is at
// index 2 * 5 + 3 - 1 = 12.
struct CDemoPlacement::SState {
    int days = 0;
    std::vector<std::uint32_t> classBusy, classBan;     // class * days + day-1
    std::vector<std::uint32_t> teacherBusy, teacherBan; // teacher * days + day-1
    std::vector<std::uint32_t> roomBusy;                // room * days + day-1 (marks included)
    std::vector<std::uint32_t> assignBan;               // assignment * days + day-1
    std::vector<std::uint32_t> assignDays;              // days used by an assignment, bit d
};

CDemoPlacement::CDemoPlacement(const CDemoSchool& school) : m_school(school) {
    for (int h = 1; h <= school.NumHoras(); ++h)
        if (school.IsHoraLectiva(h))
            m_teachingMask |= HourBit(h);
    m_homeRoom.assign(school.Rooms().size(), false);
    for (const auto& a : school.Assignments())
        if (a.salaPreferencial >= 0)
            m_homeRoom[a.salaPreferencial] = true;
    BuildUnits();
}

// An assignment outside any group gives one unit per weekly lesson, so durations {2, 2, 1} become
// three units that Attempt places independently.
void CDemoPlacement::BuildUnits() {
    const auto& assignments = m_school.Assignments();
    auto addUnit = [&](std::vector<int> members, int duracao) {
        SUnit unit;
        unit.members = std::move(members);
        unit.duracao = duracao;
        // Classes and teachers are listed once even when members share them, as two halves of one
        // class do; otherwise the same day would be tested and scored twice.
        for (int a : unit.members) {
            const auto& as = assignments[a];
            if (std::find(unit.classes.begin(), unit.classes.end(), as.turma) == unit.classes.end())
                unit.classes.push_back(as.turma);
            for (int t : as.docentes)
                if (std::find(unit.teachers.begin(), unit.teachers.end(), t) == unit.teachers.end())
                    unit.teachers.push_back(t);
        }
        // Long blocks, groups and the scarce room types go first.
        unit.difficulty = duracao * 10 + static_cast<int>(unit.members.size()) * 6;
        // A two-hour group of two laboratory members gets 20 + 12 + 16 = 48, a single two-hour
        // lesson in an SN room only 20 + 6 = 26.
        for (int a : unit.members) {
            const QString type = m_school.RoomTypeOf(assignments[a]);
            if (type != QLatin1String("SN"))
                unit.difficulty += 8;
        }
        m_units.push_back(std::move(unit));
    };
    for (int a = 0; a < static_cast<int>(assignments.size()); ++a) {
        // Grouped assignments are left to the loop over the groups; adding them here too would
        // place their lessons twice.
        if (assignments[a].grupo >= 0)
            continue;
        for (int d : assignments[a].duracoes)
            addUnit({a}, d);
    }
    for (const auto& group : m_school.Groups()) {
        std::size_t lessons = 0;
        for (int a : group.membros)
            lessons = std::max(lessons, assignments[a].duracoes.size());
        for (std::size_t l = 0; l < lessons; ++l) {
            std::vector<int> members;
            int duracao = 0;
            // Unit l joins lesson l of each member, and a member with fewer lessons drops out of
            // the later units. The block takes the longest duration, which Attempt then records
            // for each member, so durations should line up position by position.
            for (int a : group.membros)
                if (l < assignments[a].duracoes.size()) {
                    members.push_back(a);
                    duracao = std::max(duracao, assignments[a].duracoes[l]);
                }
            addUnit(std::move(members), duracao);
        }
    }
}

// Attempt n uses seed + n * 7919, so a given seed repeats the same series of tries. After a
// failure the vector holds the partial result of the last attempt, so test the return value before
// reading it.
bool CDemoPlacement::Run(std::uint64_t seed, std::vector<CDemoSchool::SLesson>* lessons, int attempts) {
    for (int attempt = 0; attempt < attempts; ++attempt)
        if (Attempt(seed + static_cast<std::uint64_t>(attempt) * 7919u, lessons))
            return true;
    return false;
}

bool CDemoPlacement::Attempt(std::uint64_t seed, std::vector<CDemoSchool::SLesson>* lessons) {
    CDemoRandom random(seed);
    const int days = m_school.NumDias();
    const int hours = m_school.NumHoras();
    const auto& assignments = m_school.Assignments();
    const auto& rooms = m_school.Rooms();

    SState st;
    st.days = days;
    st.classBusy.assign(m_school.Classes().size() * days, 0);
    st.classBan.assign(m_school.Classes().size() * days, 0);
    st.teacherBusy.assign(m_school.Teachers().size() * days, 0);
    st.teacherBan.assign(m_school.Teachers().size() * days, 0);
    st.roomBusy.assign(rooms.size() * days, 0);
    st.assignBan.assign(assignments.size() * days, 0);
    st.assignDays.assign(assignments.size(), 0);
    // Only marks with tipoHora 0 forbid an hour; other kinds have no effect on the placement. Room
    // marks below block whatever their kind.
    for (const auto& m : m_school.ClassMarks())
        if (m.tipoHora == 0)
            st.classBan[m.owner * days + m.dia - 1] |= HourBit(m.hora);
    for (const auto& m : m_school.TeacherMarks())
        if (m.tipoHora == 0)
            st.teacherBan[m.owner * days + m.dia - 1] |= HourBit(m.hora);
    for (const auto& m : m_school.RoomMarks()) // forbidden or reserved
        st.roomBusy[m.owner * days + m.dia - 1] |= HourBit(m.hora);
    for (const auto& m : m_school.AssignmentMarks())
        if (m.tipoHora == 0)
            st.assignBan[m.owner * days + m.dia - 1] |= HourBit(m.hora);

    const int lunchFirst = m_school.InicioAlmoco();
    const int lunchLast = m_school.FimAlmoco();
    const int lunchLength = m_school.DuracaoAlmoco();
    const std::uint32_t teaching = m_teachingMask;

    // Breaks do not end a run of hours in a row; a free teaching hour does.
    auto longestRun = [&](std::uint32_t busy) {
        int run = 0, best = 0;
        for (int h = 1; h <= hours; ++h) {
            // A non-teaching hour is skipped without resetting the run, so lessons in hours 2 and
            // 4 around a break in hour 3 make a run of 2.
            if (!(teaching & HourBit(h)))
                continue;
            run = (busy & HourBit(h)) ? run + 1 : 0;
            best = std::max(best, run);
        }
        return best;
    };
    // Needs lunchLength free teaching hours in a row inside the lunch window; a length of zero or
    // less turns the rule off. With a window of 6 to 8 and a length of 1, busy hours 6 and 7 pass,
    // but 6, 7 and 8 fail.
    auto lunchKept = [&](std::uint32_t busy) {
        if (lunchLength <= 0)
            return true;
        int run = 0;
        for (int h = lunchFirst; h <= lunchLast; ++h) {
            run = ((teaching & HourBit(h)) && !(busy & HourBit(h))) ? run + 1 : 0;
            if (run >= lunchLength)
                return true;
        }
        return false;
    };
    auto fits = [&](std::uint32_t busy, std::uint32_t ban, std::uint32_t block, int maxDay, int maxRun) {
        if ((busy | ban) & block)
            return false;
        // The limits are tested on the day as it would be with the block added, so a committed
        // unit cannot push a day over them.
        const std::uint32_t after = busy | block;
        return std::popcount(after & teaching) <= maxDay && longestRun(after) <= maxRun && lunchKept(after);
    };
    // Free teaching hours between the first and the last lesson of the day.
    auto gaps = [&](std::uint32_t busy) {
        if (!busy)
            return 0;
        const int first = std::countr_zero(busy);
        // With lessons in hours 2 and 6 and a break in hour 3, last is 31 - 25 = 6 and the gaps
        // are hours 4 and 5.
        const int last = 31 - std::countl_zero(busy);
        int count = 0;
        for (int h = first + 1; h < last; ++h)
            if ((teaching & HourBit(h)) && !(busy & HourBit(h)))
                ++count;
        return count;
    };

    // A free room for each member; rooms already taken by earlier members count as busy.
    std::vector<int> roomChoice;
    // Fills roomChoice in member order without going back on a choice. One member without a room
    // rejects the position for the whole unit.
    auto chooseRooms = [&](const SUnit& unit, int day, std::uint32_t block) {
        roomChoice.assign(unit.members.size(), -1);
        for (std::size_t i = 0; i < unit.members.size(); ++i) {
            const auto& a = assignments[unit.members[i]];
            auto isFree = [&](int r) {
                if (st.roomBusy[r * days + day - 1] & block)
                    return false;
                return std::find(roomChoice.begin(), roomChoice.begin() + i, r) == roomChoice.begin() + i;
            };
            // A free preferred room is taken as it is, without a test of its type or capacity.
            if (a.salaPreferencial >= 0 && isFree(a.salaPreferencial)) {
                roomChoice[i] = a.salaPreferencial;
                continue;
            }
            const QString type = m_school.RoomTypeOf(a);
            int best = -1;
            for (int r = 0; r < static_cast<int>(rooms.size()); ++r) {
                if (rooms[r].tipo != type || rooms[r].capacidade < a.alunos || !isFree(r))
                    continue;
                // Keep clear of the rooms that classes have as their own, then the smallest room.
                if (best < 0 || std::pair(m_homeRoom[r], rooms[r].capacidade) <
                                    std::pair(m_homeRoom[best], rooms[best].capacidade))
                    best = r;
            }
            if (best < 0)
                return false;
            roomChoice[i] = best;
        }
        return true;
    };

    std::vector<int> order(m_units.size());
    std::iota(order.begin(), order.end(), 0);
    // The jitter of 0 to 11 is drawn once per unit before sorting, since drawing inside the
    // comparison would make it inconsistent. Units of difficulty 26 and 48 never swap places, but
    // close ones do, which gives each attempt a different order.
    std::vector<int> jitter(m_units.size());
    for (auto& j : jitter)
        j = random.Below(12);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        return m_units[x].difficulty + jitter[x] > m_units[y].difficulty + jitter[y];
    });

    lessons->clear();
    const int turmaMaxDia = m_school.TurmaMaxHorasDia(), turmaMaxRun = m_school.TurmaMaxHorasSeguidas();
    const int docMaxDia = m_school.DocMaxHorasDia(), docMaxRun = m_school.DocMaxHorasSeguidas();
    std::vector<int> bestRooms;
    for (int u : order) {
        const SUnit& unit = m_units[u];
        int bestDay = 0, bestHour = 0, bestScore = 0;
        for (int day = 1; day <= days; ++day) {
            bool dayTaken = false;
            for (int a : unit.members)
                dayTaken = dayTaken || (st.assignDays[a] & HourBit(day));
            if (dayTaken)
                continue;
            for (int hour = 1; hour + unit.duracao - 1 <= hours; ++hour) {
                const std::uint32_t block = BlockMask(hour, unit.duracao);
                if ((block & teaching) != block)
                    continue; // a block never crosses a break
                bool ok = true;
                for (int a : unit.members)
                    ok = ok && !(st.assignBan[a * days + day - 1] & block);
                // Lower is better: full days and new gaps cost points, and classes weigh more than
                // teachers. For a class busy in hours 1 and 2 with a break in hour 3, a one-hour
                // block in hour 5 costs 9 + 5 = 14, in hour 4 only 9. Filling a gap lowers the
                // score.
                int score = 0;
                for (std::size_t i = 0; ok && i < unit.classes.size(); ++i) {
                    const int k = unit.classes[i] * days + day - 1;
                    ok = fits(st.classBusy[k], st.classBan[k], block, turmaMaxDia, turmaMaxRun);
                    if (ok)
                        score += 3 * std::popcount(st.classBusy[k] | block) +
                                 5 * (gaps(st.classBusy[k] | block) - gaps(st.classBusy[k]));
                }
                for (std::size_t i = 0; ok && i < unit.teachers.size(); ++i) {
                    const int k = unit.teachers[i] * days + day - 1;
                    ok = fits(st.teacherBusy[k], st.teacherBan[k], block, docMaxDia, docMaxRun);
                    if (ok)
                        score += std::popcount(st.teacherBusy[k] | block) +
                                 2 * (gaps(st.teacherBusy[k] | block) - gaps(st.teacherBusy[k]));
                }
                if (!ok || !chooseRooms(unit, day, block))
                    continue;
                // The random 0 to 5 can overturn a difference of one point, worth 4 here, but not
                // of two, worth 8.
                score = score * 4 + random.Below(6);
                if (bestDay == 0 || score < bestScore) {
                    bestDay = day;
                    bestHour = hour;
                    bestScore = score;
                    // roomChoice is overwritten by the next candidate, so the rooms of the best
                    // position must be copied.
                    bestRooms = roomChoice;
                }
            }
        }
        if (bestDay == 0)
            return false;
        // All the tables must be updated together, because later units see this one only through
        // them.
        const std::uint32_t block = BlockMask(bestHour, unit.duracao);
        for (int c : unit.classes)
            st.classBusy[c * days + bestDay - 1] |= block;
        for (int t : unit.teachers)
            st.teacherBusy[t * days + bestDay - 1] |= block;
        for (std::size_t i = 0; i < unit.members.size(); ++i) {
            const int a = unit.members[i];
            st.assignDays[a] |= HourBit(bestDay);
            st.roomBusy[bestRooms[i] * days + bestDay - 1] |= block;
            lessons->push_back({a, bestDay, bestHour, unit.duracao, bestRooms[i]});
        }
    }
    // An assignment has at most one lesson a day, so no two entries compare equal and the order is
    // the same with any sort.
    std::sort(lessons->begin(), lessons->end(), [](const auto& x, const auto& y) {
        if (x.atribuicao != y.atribuicao)
            return x.atribuicao < y.atribuicao;
        return x.dia != y.dia ? x.dia < y.dia : x.hora < y.hora;
    });
    return true;
}
