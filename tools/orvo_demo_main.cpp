#include "DemoSchool.h"
#include <cstdio>
#include <map>
int main() {
    for (auto sz : {CDemoSchool::ESize::Small, CDemoSchool::ESize::Normal, CDemoSchool::ESize::Large}) {
        CDemoSchool s(sz);
        std::map<int,int> load;
        for (auto& a : s.Assignments()) for (int t : a.docentes) load[t] += a.Horas();
        int maxl=0; for (auto& [t,l]: load) maxl = std::max(maxl,l);
        std::printf("classes %zu teachers %zu rooms %zu subjects %zu assignments %zu groups %zu lessons %zu maxload %d supports %zu\n",
            s.Classes().size(), s.Teachers().size(), s.Rooms().size(), s.Subjects().size(), s.Assignments().size(),
            s.Groups().size(), s.Lessons().size(), maxl, s.Supports().size());
    }
}
