#include "model/Turma.h"

#include "model/Epoca.h"

#include <cmath>

namespace {

constexpr double kHalfSecond = 5.787037037037037e-06;

// Dates before 30 December 1899 count their time of day forwards from the day's start, so
// that mapping them keeps the order of the instants.
double Linearise(double d) {
    if (d > -kHalfSecond)
        return d;
    const double c = std::ceil(d);
    return c - (d - c);
}

} // namespace

bool IsActiveUntil(const TEpoca* fim, const TEpoca* epoca) {
    if (fim == nullptr)
        return true;
    const CDateTime last = fim->GetData_Inicio();
    const CDateTime given = epoca ? epoca->GetData_Inicio() : CDateTime::Null();
    if (last.GetStatus() != given.GetStatus())
        return false;
    if (given.GetStatus() == CDateTime::null)
        return true;
    if (given.GetStatus() == CDateTime::invalid)
        return false;
    const double g = given.GetOleDate();
    const double l = last.GetOleDate();
    if (Linearise(g) < Linearise(l))
        return true;
    return g - kHalfSecond < l && g + kHalfSecond > l;
}

bool Turma::IsActiveInEpoca(const TEpoca* epoca) const {
    return IsActiveUntil(m_pEpocaFim, epoca);
}
